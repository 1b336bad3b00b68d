#pragma once

#include "quorvent/scripts/enums/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::scripts::enums {

// One value of an enumeration type: its index in the type and its tag. Members of the same type and
// index are equal.
class EnumMember {
public:
    EnumMember(std::shared_ptr<const EnumType> type, std::int32_t index);

    const EnumType& type() const { return *m_type; }
    std::int32_t index() const { return m_index; }
    const std::string& tag() const;

    friend bool operator==(const EnumMember& a, const EnumMember& b) {
        return a.m_type == b.m_type && a.m_index == b.m_index;
    }

private:
    std::shared_ptr<const EnumType> m_type;
    std::int32_t m_index;
};

} // namespace quorvent::scripts::enums
