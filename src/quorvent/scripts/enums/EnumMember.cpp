/*
 * Pairs a shared type with an index and looks the tag up in that type when asked.
 */
#include "quorvent/scripts/enums/EnumMember.h"

#include "quorvent/scripts/enums/EnumType.h"

#include <utility>

namespace quorvent::scripts::enums {

EnumMember::EnumMember(std::shared_ptr<const EnumType> type, std::int32_t index)
    : m_type(std::move(type)), m_index(index) {}

// The index is not checked here; EnumType's lookups hand out indexes within the tags.
const std::string& EnumMember::tag() const {
    return m_type->tags()[static_cast<std::size_t>(m_index)];
}

} // namespace quorvent::scripts::enums
