#pragma once

#include <cstdint>
#include <optional>

namespace platform::system {

// The runtime's figures about the running program.
class System {
public:
    System() = delete;

    // Bytes of memory the program has in use: its resident size. Saturates at the largest 32-bit value.
    [[nodiscard]] static std::uint32_t totalMemory();
    // The same figure, unbounded.
    [[nodiscard]] static double totalMemoryNumber();
    // Asks for a garbage collection; memory here is freed as it is dropped, so there is nothing to do.
    static void gc() {}

    // A fixed figure in place of the measured one (tests); none measures again.
    static void setMemoryOverride(std::optional<double> bytes);
};

} // namespace platform::system
