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
// coordinates, or a ScriptFrame's), "wheel <lines>", "pointer_leave", "screenshot <file>" (a PNG of the stage as last
// shown, at a relative path without ".." inside the runner's picture folder), for web pages shown over the game
// "page_wait" (until a page shows since the last one pressed) and "page_press <element id>" (until a page
// shows, then presses that element of it), "page_closed" (until the page pressed last is gone),
// "mark_wait <name>" (until the program has raised the mark of that name, ScriptMarks, as often as the script
// has waited for it: its n-th wait for a name passes once the mark has been raised n times, however early) and
// "random_seed <n>" (the random numbers drawn after it are the same in every run). Events due in the same gap
// come in the order of the file. The runner plays a holding event (a page event or a mark's wait) once what it
// waits for is there: the events after it wait for it, their times moved on by as long as it waited (delay).
//
// The file's text is kept and each line read again when it is taken, so that a script costs its text and a few
// bytes a line, and a frame only the lines that come due in it.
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
    // the first holding event, which ends the list.
    std::vector<InputEvent> takeDue(std::int64_t frame, double timerMs);
    // Moves the events not yet taken later by so many frames (those timed in frames) or milliseconds, none of
    // them fewer than none; however often, the events only come later.
    void delay(std::int64_t frames, double ms);
    // How many events have not been taken yet.
    [[nodiscard]] std::size_t pending() const { return m_entries.size() - m_taken; }
    // Whether a line waits for a mark ("mark_wait").
    [[nodiscard]] bool waitsOnMarks() const { return m_waitsOnMarks; }
    // The bytes the script holds (its text and its tables, as reserved).
    [[nodiscard]] std::size_t footprint() const;

private:
    // parse, keeping the text.
    static ScriptedInput read(std::string text, std::string_view source, std::vector<std::string>& errors);

    // A good line: where its text starts, and when it is due.
    struct Entry {
        std::int64_t at;
        std::uint32_t line;
        bool inFrames;
    };

    // Moves the lines of one unit (their indices in order of time) that are due onto the due list.
    void moveDue(const std::vector<std::uint32_t>& byTime, std::size_t& next, bool inFrames, std::int64_t frame,
                 double timerMs);
    [[nodiscard]] InputEvent eventOf(const Entry& entry) const;

    std::string m_text;
    // In the order of the file.
    std::vector<Entry> m_entries;
    // The indices of the lines timed in frames and in milliseconds, each in order of time (then of the file),
    // and the first of each not yet due.
    std::vector<std::uint32_t> m_byFrame;
    std::vector<std::uint32_t> m_byMs;
    std::size_t m_nextFrame = 0;
    std::size_t m_nextMs = 0;
    // Due and not taken (behind a holding event), in the order of the file. A line once due stays due: the
    // delay only ever moves the times as far as the hold before it lasted.
    std::vector<std::uint32_t> m_due;
    std::size_t m_taken = 0;
    bool m_waitsOnMarks = false;
    std::int64_t m_delayFrames = 0;
    double m_delayMs = 0;
};

} // namespace platform::app
