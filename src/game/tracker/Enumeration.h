#pragma once

#include "quorvent/scripts/enums/EnumMember.h"
#include "quorvent/scripts/enums/EnumType.h"
#include "quorvent/scripts/enums/EnumTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracker {

// The dotted name under which scenarios find an enumeration of the tracker, and its members' tags in index
// order; specialised next to each enumeration.
template <class E>
struct EnumTraits;

// What the tracker's enumerations share: a member's tag, its index, the text the tracker sends for it (the
// tag lower-cased) and the way back from a tag or from a scenario's enumeration value.
template <class E>
class Enumeration {
public:
    using Traits = EnumTraits<E>;

    static constexpr std::int32_t index(E member) { return static_cast<std::int32_t>(member); }
    static constexpr std::string_view tag(E member) { return Traits::tags[static_cast<std::size_t>(member)]; }

    static std::string text(E member) {
        std::string text(tag(member));
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return text;
    }

    // Tags are compared exactly.
    static std::optional<E> byTag(std::string_view tag) {
        for (std::size_t i = 0; i < Traits::tags.size(); ++i) {
            if (Traits::tags[i] == tag) {
                return static_cast<E>(i);
            }
        }
        return std::nullopt;
    }

    // None for a member of another enumeration.
    static std::optional<E> fromMember(const quorvent::scripts::enums::EnumMember& member) {
        if (member.type().name() != Traits::name) {
            return std::nullopt;
        }
        return byTag(member.tag());
    }

    static void registerIn(quorvent::scripts::enums::EnumTypes& types) {
        types.add(std::string(Traits::name), std::vector<std::string>(Traits::tags.begin(), Traits::tags.end()));
    }
};

} // namespace tracker
