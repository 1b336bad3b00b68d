/*
 * Turns a text script into input events in two passes over the same lines. Loading checks each
 * line once and keeps just its time and where it starts; when a line comes due, it is read again
 * into its event. Both passes go through readLine, so a line accepted at loading gives the same
 * event later. Lines timed in frames and in milliseconds wait in two lists sorted by time, each
 * with its own cursor, and meet in m_due, which is kept in file order. A holding event ends a
 * batch, and the time it waited comes back through delay, which shifts both lists.
 */
#include "platform/app/ScriptedInput.h"

#include "platform/app/ScriptWords.h"
#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace platform::app {

namespace {

std::string echoed(std::string_view word) {
    return echoedWord(word, ScriptedInput::maxEchoedLength);
}

template <class Number>
std::optional<Number> wholeNumber(std::string_view text) {
    // For a signed type from_chars reads a minus sign, so negatives are turned away here. A number
    // too large for the type is already none.
    const auto value = numberWord<Number>(text);
    return value && *value >= 0 ? value : std::nullopt;
}

// A finite decimal number, such as a pointer coordinate.
std::optional<double> decimal(std::string_view text) {
    // from_chars also reads "inf" and "nan" as doubles, which are no coordinates.
    const auto value = numberWord<double>(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<InputEvent::Kind> pointerKind(std::string_view name) {
    if (name == "pointer_down") {
        return InputEvent::Kind::pointerDown;
    }
    if (name == "pointer_move") {
        return InputEvent::Kind::pointerMove;
    }
    if (name == "pointer_up") {
        return InputEvent::Kind::pointerUp;
    }
    if (name == "pointer_menu") {
        return InputEvent::Kind::pointerMenu;
    }
    return std::nullopt;
}

// Reads the words of one line; the reason when they do not make an event.
std::optional<std::string> readLine(const std::vector<std::string_view>& line, bool& inFrames, std::int64_t& at,
                                    InputEvent& event) {
    // The line must have at least one word: read skips the empty ones, and eventOf passes only
    // lines read accepted.
    const std::string_view when = line[0];
    inFrames = when.ends_with("f");
    // The length of the unit: "120ms" gives 2 and leaves "120". Without a known unit it is the
    // whole word, so no digits are left and the time is refused below, as it is for a bare "f" or
    // "ms".
    const std::size_t unit = inFrames ? 1 : when.ends_with("ms") ? 2 : when.size();
    const auto number = wholeNumber<std::int64_t>(when.substr(0, when.size() - unit));
    if (unit == when.size() || !number) {
        return ecma::formatText("the time {} is neither <n>f (a frame) nor <n>ms", echoed(when));
    }
    if (*number > (inFrames ? ScriptedInput::maxFrame : ScriptedInput::maxMs)) {
        return ecma::formatText("the time {} lies beyond any run (at most {}f or {}ms)", echoed(when),
                                ScriptedInput::maxFrame, ScriptedInput::maxMs);
    }
    // Set before the event is checked, so after a reason is returned at, inFrames and event may be
    // half filled and must not be used.
    at = *number;
    if (line.size() < 2) {
        return std::string("no event after the time");
    }
    const std::string_view name = line[1];
    const std::size_t arguments = line.size() - 2;
    // Gives the reason when the count is wrong and none when it is right, so an event without
    // arguments can return its result directly.
    const auto expect = [&](std::size_t wanted, const char* what) -> std::optional<std::string> {
        if (arguments != wanted) {
            return ecma::formatText("{} takes {}", echoed(name), what);
        }
        return std::nullopt;
    };
    if (name == "key_down" || name == "key_up") {
        if (auto wrong = expect(1, "one key (a Keyboard name or a code)")) {
            return wrong;
        }
        event.kind = name == "key_down" ? InputEvent::Kind::keyDown : InputEvent::Kind::keyUp;
        // A word of digits alone is taken as a code and not looked up as a name: "65" is code 65.
        // One too large for 32 bits gives none and ends as an unknown key.
        const auto code = line[2].find_first_not_of("0123456789") == std::string_view::npos
                              ? wholeNumber<std::uint32_t>(line[2])
                              : ui::Keyboard::codeOf(line[2]);
        if (!code) {
            return ecma::formatText("unknown key {}", echoed(line[2]));
        }
        event.keyCode = *code;
        return std::nullopt;
    }
    if (name == "activate" || name == "deactivate") {
        event.kind = name == "activate" ? InputEvent::Kind::activate : InputEvent::Kind::deactivate;
        return expect(0, "no arguments");
    }
    if (name == "resize") {
        if (auto wrong = expect(2, "a width and a height")) {
            return wrong;
        }
        const auto width = wholeNumber<int>(line[2]);
        const auto height = wholeNumber<int>(line[3]);
        const auto fits = [](const std::optional<int>& side) {
            return side && *side >= 1 && *side <= display::BitmapData::maxSide;
        };
        if (!fits(width) || !fits(height)) {
            return ecma::formatText("\"resize\" needs a width and a height from 1 to {}", display::BitmapData::maxSide);
        }
        // Multiplied in 64 bits, since the product of two sides need not fit an int.
        if (static_cast<std::int64_t>(*width) * *height > display::BitmapData::maxPixels) {
            return ecma::formatText("\"resize\" needs at most {} pixels (width times height)",
                                    display::BitmapData::maxPixels);
        }
        event = InputEvent{InputEvent::Kind::resize, 0, *width, *height};
        return std::nullopt;
    }
    if (const auto kind = pointerKind(name)) {
        if (auto wrong = expect(2, "an x and a y")) {
            return wrong;
        }
        const auto x = decimal(line[2]);
        const auto y = decimal(line[3]);
        if (!x || !y) {
            return ecma::formatText("{} needs x and y as finite numbers", echoed(name));
        }
        event = InputEvent{*kind};
        event.x = *x;
        event.y = *y;
        return std::nullopt;
    }
    if (name == "wheel") {
        if (auto wrong = expect(1, "a whole number of lines")) {
            return wrong;
        }
        // Read without the check for negatives, because the wheel turns both ways: "wheel -3"
        // gives a delta of -3.
        const auto delta = numberWord<int>(line[2]);
        if (!delta) {
            return ecma::formatText("\"wheel\" needs a whole number of lines, not {}", echoed(line[2]));
        }
        event = InputEvent{InputEvent::Kind::wheel};
        event.delta = *delta;
        return std::nullopt;
    }
    if (name == "screenshot") {
        if (auto wrong = expect(1, "one relative file name")) {
            return wrong;
        }
        // A null refusal means the name is accepted; otherwise it is the text of the reason. The
        // check runs at loading, so a bad name is reported before the script plays.
        if (const char* refusal = filesystem::ConfinedPath::lexicalRefusal(line[2])) {
            return ecma::formatText("\"screenshot\" refuses {}: {}", echoed(line[2]), refusal);
        }
        event = InputEvent{InputEvent::Kind::screenshot};
        event.file = line[2];
        return std::nullopt;
    }
    if (name == "pointer_leave") {
        event.kind = InputEvent::Kind::pointerLeave;
        return expect(0, "no arguments");
    }
    if (name == "random_seed") {
        if (auto wrong = expect(1, "one whole number")) {
            return wrong;
        }
        const auto seed = wholeNumber<std::uint32_t>(line[2]);
        if (!seed) {
            return ecma::formatText("\"random_seed\" needs a whole number, not {}", echoed(line[2]));
        }
        event = InputEvent{InputEvent::Kind::randomSeed};
        // The seed travels in keyCode, so whoever plays a randomSeed event must take it from
        // there.
        event.keyCode = *seed;
        return std::nullopt;
    }
    if (name == "page_closed") {
        event.kind = InputEvent::Kind::pageClosed;
        return expect(0, "no arguments");
    }
    if (name == "page_wait") {
        event.kind = InputEvent::Kind::pageWait;
        return expect(0, "no arguments");
    }
    if (name == "dialog_wait") {
        event.kind = InputEvent::Kind::dialogWait;
        return expect(0, "no arguments");
    }
    // A word naming what it waits for or acts on: a mark, or an element of the page.
    const auto named = [&](InputEvent::Kind kind, const char* what,
                           std::string_view noun) -> std::optional<std::string> {
        if (auto wrong = expect(1, what)) {
            return wrong;
        }
        // Counted in bytes, not characters, and refused rather than cut, since a shortened name
        // would wait for or press something else.
        if (line[2].size() > ScriptedInput::maxElementIdLength) {
            return ecma::formatText("\"{}\" takes {} of at most {} bytes", name, noun,
                                    ScriptedInput::maxElementIdLength);
        }
        event = InputEvent{kind};
        event.element = line[2];
        return std::nullopt;
    };
    if (name == "mark_wait") {
        return named(InputEvent::Kind::markWait, "one mark's name", "a name");
    }
    if (name == "page_press") {
        return named(InputEvent::Kind::pagePress, "one element id", "an element id");
    }
    return ecma::formatText("unknown event {}", echoed(name));
}

// The line of text starting at `start`, without its end.
std::string_view lineAt(std::string_view text, std::size_t start) {
    // On a last line without a newline find gives npos, and min turns that into the end of the
    // text: in "ab\ncd" the line from 3 is "cd". A carriage return before the newline stays, and
    // scriptWords drops it as a blank.
    return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
}

} // namespace

ScriptedInput ScriptedInput::parse(std::string_view text, std::string_view source, std::vector<std::string>& errors) {
    // Checked before the text is copied. The cap also keeps each line's start within the 32 bits
    // an Entry has for it.
    if (text.size() > maxFileBytes) {
        errors.push_back(
            ecma::formatText("{}: larger than the cap of {} bytes", source, static_cast<double>(maxFileBytes)));
        return {};
    }
    return read(std::string(text), source, errors);
}

ScriptedInput ScriptedInput::read(std::string text, std::string_view source, std::vector<std::string>& errors) {
    ScriptedInput input;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Dropped before any line start is noted, so that the starts count from the text as it is
    // kept.
    if (std::string_view(text).starts_with(byteOrderMark)) {
        text.erase(0, byteOrderMark.size());
    }
    input.m_text = std::move(text);
    const std::string_view kept = input.m_text;
    int lineNumber = 0;
    std::size_t badLines = 0;
    // Steps over the line and its newline: "0f activate" is 11 long, so the next line starts at
    // 12. After a last line without a newline, start lies past the end and the loop stops.
    for (std::size_t start = 0; start < kept.size(); start += lineAt(kept, start).size() + 1) {
        const std::vector<std::string_view> line = scriptWords(lineAt(kept, start));
        // Counted before blank lines and comments are skipped, so that the number in a reason is
        // the one an editor shows.
        ++lineNumber;
        if (line.empty() || line[0].starts_with("#")) {
            continue;
        }
        // Holds an offset rather than a view: it stays right when the script is moved or copied,
        // while a view into m_text could be left dangling.
        Entry entry{0, static_cast<std::uint32_t>(start), false};
        // Here close is only a starting value, as no line of a script makes it. The event serves
        // to check the line and learn its kind, and is then dropped.
        InputEvent event{InputEvent::Kind::close};
        if (auto reason = readLine(line, entry.inFrames, entry.at, event)) {
            // Counting goes on past the cap for the closing line: 53 bad lines give 50 reasons and
            // then "3 more bad lines not shown (53 in all)".
            if (++badLines <= maxReportedLines) {
                errors.push_back(ecma::formatText("{}:{}: {}", source, lineNumber, *reason));
            }
            continue;
        }
        input.m_waitsOnMarks = input.m_waitsOnMarks || event.kind == InputEvent::Kind::markWait;
        (entry.inFrames ? input.m_byFrame : input.m_byMs).push_back(static_cast<std::uint32_t>(input.m_entries.size()));
        // Added after its index went into one of the lists above: the size before this push is the
        // entry's own index.
        input.m_entries.push_back(entry);
    }
    if (badLines > maxReportedLines) {
        errors.push_back(ecma::formatText("{}: {} more bad lines not shown ({} in all)", source,
                                          badLines - maxReportedLines, badLines));
    }
    for (auto* byTime : {&input.m_byFrame, &input.m_byMs}) {
        // Stable, because the indices were added in file order and lines of the same time must
        // keep it.
        std::stable_sort(byTime->begin(), byTime->end(), [&](std::uint32_t left, std::uint32_t right) {
            return input.m_entries[left].at < input.m_entries[right].at;
        });
        // Nothing is added after loading, so the room left over from growing is given back;
        // footprint counts capacity.
        byTime->shrink_to_fit();
    }
    input.m_entries.shrink_to_fit();
    return input;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::string& path, std::vector<std::string>& errors) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    std::string reason = error ? error.message() : std::string();
    if (reason.empty() && type != std::filesystem::file_type::regular) {
        // A pipe or a device could keep the program waiting for bytes that never come.
        reason = type == std::filesystem::file_type::directory ? "a folder" : "not a plain file";
    }
    std::ifstream file;
    // Each step runs only while there is no reason yet, so the first failure is the one reported.
    if (reason.empty()) {
        file.open(path, std::ios::binary);
        if (!file) {
            // Read straight after the failed open, before another call can change errno.
            reason = std::generic_category().message(errno);
        }
    }
    if (!reason.empty()) {
        errors.push_back(ecma::formatText("{}: cannot be read ({})", path, reason));
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxFileBytes) {
        errors.push_back(
            ecma::formatText("{}: larger than the cap of {} bytes", path, static_cast<double>(maxFileBytes)));
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have become shorter since its size was taken: only the bytes really read are
    // kept, not the zeros behind them.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return read(std::move(text), path, errors);
}

std::vector<InputEvent> ScriptedInput::takeDue(std::int64_t frame, double timerMs) {
    // Lines left over from earlier calls, still behind a holding event, come first and are already
    // in file order.
    const std::size_t before = m_due.size();
    moveDue(m_byFrame, m_nextFrame, true, frame, timerMs);
    moveDue(m_byMs, m_nextMs, false, frame, timerMs);
    if (m_due.size() > before) {
        const auto added = m_due.begin() + static_cast<std::ptrdiff_t>(before);
        // Entries are numbered in file order, so sorting the indices restores it across both
        // units. With 7 left over and 9 and 4 newly due, the new part becomes 4, 9 and the merge
        // gives 4, 7, 9.
        std::sort(added, m_due.end());
        std::inplace_merge(m_due.begin(), added, m_due.end());
    }
    std::vector<InputEvent> due;
    std::size_t count = 0;
    while (count < m_due.size()) {
        due.push_back(eventOf(m_entries[m_due[count++]]));
        // The holding event itself is handed out and counted as taken; what follows it stays in
        // m_due for the next call, however much time has passed.
        if (due.back().holdsScript()) {
            break;
        }
    }
    m_due.erase(m_due.begin(), m_due.begin() + static_cast<std::ptrdiff_t>(count));
    m_taken += count;
    return due;
}

void ScriptedInput::moveDue(const std::vector<std::uint32_t>& byTime, std::size_t& next, bool inFrames,
                            std::int64_t frame, double timerMs) {
    for (; next < byTime.size(); ++next) {
        const Entry& entry = m_entries[byTime[next]];
        // The delay is taken from the frame rather than added to the line's: a delay at its cap cannot overflow.
        if (inFrames ? entry.at > frame - m_delayFrames : static_cast<double>(entry.at) + m_delayMs > timerMs) {
            return;
        }
        m_due.push_back(byTime[next]);
    }
}

InputEvent ScriptedInput::eventOf(const Entry& entry) const {
    // The line was read when the file was: it reads the same again.
    bool inFrames = false;
    std::int64_t at = 0;
    InputEvent event{InputEvent::Kind::close};
    readLine(scriptWords(lineAt(m_text, entry.line)), inFrames, at, event);
    return event;
}

void ScriptedInput::delay(std::int64_t frames, double ms) {
    // Stops at the largest value instead of overflowing: 5 below it, a delay of 9 adds only 5.
    // This relies on frames not being negative.
    m_delayFrames += std::min(frames, std::numeric_limits<std::int64_t>::max() - m_delayFrames);
    m_delayMs += ms;
}

std::size_t ScriptedInput::footprint() const {
    // Capacities, not sizes, since reserved room costs memory too. The object itself is not
    // counted.
    return m_text.capacity() + m_entries.capacity() * sizeof(Entry) +
           (m_byFrame.capacity() + m_byMs.capacity() + m_due.capacity()) * sizeof(std::uint32_t);
}

} // namespace platform::app
