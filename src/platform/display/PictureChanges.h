#pragma once

#include <cstdint>
#include <utility>

namespace platform::display {

// Counts the changes that can alter what a display list draws: a drawn property set to another value, a child
// added, removed or moved, vector drawing, text or pixels written. Every object counts, on a stage or not, so
// that one joining a stage later needs no account of its own. A picture drawn while the count stood at n is
// still right while it stands at n.
//
// A change whose place on its stage's picture is known (StageChanges::note) is counted apart from those that may
// show anywhere, so that only where it shows need be painted again.
class PictureChanges {
public:
    // A change that may show anywhere.
    static void note() noexcept {
        if (s_painting == 0) {
            ++s_count;
            ++s_unplaced;
        }
    }
    // A change placed where it shows.
    static void notePlaced() noexcept {
        if (s_painting == 0) {
            ++s_count;
        }
    }
    [[nodiscard]] static std::uint64_t count() noexcept { return s_count; }
    [[nodiscard]] static std::uint64_t unplacedCount() noexcept { return s_unplaced; }
    // Sets a drawn property, a change only when the value differs.
    template <class Field, class Value>
    static void assign(Field& field, Value&& value) {
        if (field != value) {
            field = std::forward<Value>(value);
            note();
        }
    }

    // Whether a picture is being painted, which changes nothing that shows.
    [[nodiscard]] static bool painting() noexcept { return s_painting != 0; }

    // While one lives, a stage's picture is being painted from its display list: what that writes (the picture,
    // the layers and caches of its drawing) shows nothing new, and another stage's picture stays right.
    class Painting {
    public:
        Painting() noexcept { ++s_painting; }
        ~Painting() { --s_painting; }
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;
    };

private:
    // One thread draws and changes the display list.
    static std::uint64_t s_count;
    static std::uint64_t s_unplaced;
    static int s_painting;
};

} // namespace platform::display
