#pragma once

#include <cstdint>

namespace platform::display {

// Counts the changes that can alter what a display list draws: a drawn property set to another value, a child
// added, removed or moved, vector drawing, text or pixels written. Every object counts, on a stage or not, so
// that one joining a stage later needs no account of its own. A picture drawn while the count stood at n is
// still right while it stands at n.
class PictureChanges {
public:
    static void note() noexcept { ++s_count; }
    [[nodiscard]] static std::uint64_t count() noexcept { return s_count; }

private:
    // One thread draws and changes the display list.
    static std::uint64_t s_count;
};

} // namespace platform::display
