#pragma once

#include "platform/app/InputEvent.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// Input read from a text file, one event a line, for headless runs:
//
//     # comment
//     <when> <event> [arguments]
//
// <when> is "<n>f", in the gap before frame n (the first frame is 0), or "<n>ms", in the first gap at which
// the program clock has reached n milliseconds. Events: "key_down <key>", "key_up <key>" (a key is a
// platform::ui::Keyboard name such as D or SPACE, or a code), "activate", "deactivate",
// "resize <width> <height>", "pointer_down <x> <y>", "pointer_move <x> <y>", "pointer_up <x> <y>" (stage
// coordinates), "wheel <lines>", "pointer_leave", "screenshot <file>" (a PNG of the stage as last shown, at a
// relative path without ".." inside the runner's picture folder), and for web pages shown over the game
// "page_wait" (until a page has loaded since the last one pressed) and "page_press <element id>" (until a page
// has loaded, then presses that element of it), "page_closed" (until the page pressed last is gone), and
// "random_seed <n>" (the random numbers drawn after it are
// the same in every run). Events due in the same gap come in the order of the file. The
// runner plays a page event once its page is there: the events after it wait for it, their times moved on by
// as long as it waited (delay).
class ScriptedInput {
public:
    // Longer words of the file are cut short where a reason quotes them.
    static constexpr std::size_t maxEchoedLength = 40;
    // Far above any page's own.
    static constexpr std::size_t maxElementIdLength = 100;
    // Bad lines past this many are only counted, in one last line.
    static constexpr std::size_t maxReportedLines = 50;
    // The latest times a line may name, far beyond any run (over 19 and 11 days): a time past them is a bad line.
    static constexpr std::int64_t maxFrame = 100'000'000;
    static constexpr std::int64_t maxMs = 1'000'000'000;
    // Far above any recorded session; a larger file is not read.
    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t{16} << 20;

    // The events of every good line; each bad line adds "<source>:<line>: <reason>" to errors. A byte order mark
    // at the start is skipped.
    static ScriptedInput parse(std::string_view text, std::string_view source, std::vector<std::string>& errors);
    // The file parsed as above; none, with the reason in errors (the system's, for a file that cannot be
    // opened), when it cannot be read.
    static std::optional<ScriptedInput> load(const std::string& path, std::vector<std::string>& errors);

    // The events not yet taken that are due before frame `frame` at clock time `timerMs`, in file order, up to
    // the first page event, which ends the list.
    std::vector<InputEvent> takeDue(std::int64_t frame, double timerMs);
    // Moves the events not yet taken later by so many frames (those timed in frames) or milliseconds, none of
    // them fewer than none; however often, the events only come later.
    void delay(std::int64_t frames, double ms);
    // How many events have not been taken yet.
    [[nodiscard]] std::size_t pending() const;

private:
    struct Entry {
        bool inFrames;
        std::int64_t at;
        InputEvent event;
        bool taken = false;
    };

    std::vector<Entry> m_entries;
    std::int64_t m_delayFrames = 0;
    double m_delayMs = 0;
};

} // namespace platform::app
