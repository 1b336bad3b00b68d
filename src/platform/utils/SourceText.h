#pragma once

#include <cstddef>
#include <string>

namespace platform::utils {

// A file's text kept with its name, to say where in the file something read from it stands.
class SourceText {
public:
    SourceText(std::string name, std::string text);

    const std::string& name() const { return m_name; }
    const std::string& text() const { return m_text; }

    // The name in quotes, then the line and column of the byte at `offset` ("\"a.xml\", line 3, column 7"); the
    // name alone for a negative offset (not known).
    std::string where(std::ptrdiff_t offset) const;

private:
    std::string m_name;
    std::string m_text;
};

} // namespace platform::utils
