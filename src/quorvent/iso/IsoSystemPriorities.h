#pragma once

#include <cstdint>

namespace quorvent::iso {

// The priorities the isometric engine runs its systems at, lowest first.
class IsoSystemPriorities {
public:
    IsoSystemPriorities() = delete;

    static constexpr std::int32_t input = 0;
    static constexpr std::int32_t loading = 10;
    static constexpr std::int32_t preUpdate = 20;
    static constexpr std::int32_t update = 30;
    static constexpr std::int32_t path = 40;
    static constexpr std::int32_t animate = 50;
    static constexpr std::int32_t sort = 60;
    static constexpr std::int32_t interaction = 70;
    static constexpr std::int32_t render = 80;
};

} // namespace quorvent::iso
