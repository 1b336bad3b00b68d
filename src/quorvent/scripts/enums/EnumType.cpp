/*
 * Turns a tag or an index into a member that shares ownership of its type.
 */
#include "quorvent/scripts/enums/EnumType.h"

#include <algorithm>
#include <utility>

namespace quorvent::scripts::enums {

EnumType::EnumType(std::string name, std::vector<std::string> tags)
    : m_name(std::move(name)), m_tags(std::move(tags)) {}

// With duplicate tags the first match wins, so the lower index is given.
std::optional<EnumMember> EnumType::byTag(std::string_view tag) const {
    const auto found = std::ranges::find(m_tags, tag);
    if (found == m_tags.end()) {
        return std::nullopt;
    }
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns this type.
    return EnumMember(shared_from_this(), static_cast<std::int32_t>(found - m_tags.begin()));
}

std::optional<EnumMember> EnumType::byIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_tags.size()) {
        return std::nullopt;
    }
    return EnumMember(shared_from_this(), index);
}

} // namespace quorvent::scripts::enums
