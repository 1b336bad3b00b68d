#pragma once

#include "quorvent/scripts/enums/EnumMember.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::scripts::enums {

// An enumeration type that scenario values name: a dotted name and its members' tags in index order.
// Made through EnumTypes, which keeps it shared.
class EnumType : public std::enable_shared_from_this<EnumType> {
public:
    EnumType(std::string name, std::vector<std::string> tags);

    const std::string& name() const { return m_name; }
    const std::vector<std::string>& tags() const { return m_tags; }
    // None for a tag the type lacks (tags are compared exactly).
    std::optional<EnumMember> byTag(std::string_view tag) const;
    // None outside 0 .. count - 1.
    std::optional<EnumMember> byIndex(std::int32_t index) const;

private:
    std::string m_name;
    std::vector<std::string> m_tags;
};

} // namespace quorvent::scripts::enums
