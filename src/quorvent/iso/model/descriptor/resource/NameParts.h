#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::model::descriptor::resource {

// The pieces of a resource name between separators; a part beyond the last reads as empty text.
class NameParts {
public:
    NameParts(std::string_view text, char separator);

    [[nodiscard]] std::string at(std::int64_t index) const;
    [[nodiscard]] std::int64_t count() const { return std::ssize(m_parts); }
    [[nodiscard]] const std::string& last() const { return m_parts.back(); }

    // A leading decimal number divided by ten: the angle of a name, in degrees. NaN when none.
    static double angleOf(std::string_view text);
    // A leading integer minus one: the 0-based frame of a 1-based frame file. -1 when none.
    static std::int32_t frameOf(std::string_view text);

private:
    std::vector<std::string> m_parts;
};

} // namespace quorvent::iso::model::descriptor::resource
