#pragma once

#include <string>

namespace platform::system {

// A shared library opened for the rest of the process (what it made may be freed as late as static
// destruction) and its functions looked up by name: for libraries only some runs need.
class LibraryLoader {
public:
    explicit LibraryLoader(const char* file);

    // Sets `function` to the library's function of that name; false when the library or the function is
    // missing, error() then naming the first thing that was.
    template <class Function>
    bool bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }
    [[nodiscard]] const std::string& error() const;

private:
    void* symbol(const char* name);

    std::string m_file;
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace platform::system
