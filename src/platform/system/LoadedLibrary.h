#pragma once

#include <string>

namespace platform::system {

// The once-made record of a library only some runs need, for `Library`, which lists its functions and binds
// them in its private constructor (naming this class its friend), setting `m_error` to its loader's error.
template <class Library>
class LoadedLibrary {
public:
    // Null when the library or one of its functions is missing; error() then says which.
    static const Library* get() {
        const Library& library = instance();
        return library.m_error.empty() ? &library : nullptr;
    }
    static const std::string& error() { return instance().m_error; }

protected:
    // Empty once the library and every function it lists were found.
    std::string m_error;

private:
    static const Library& instance() {
        static const Library library;
        return library;
    }
};

} // namespace platform::system
