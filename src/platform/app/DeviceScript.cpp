/*
 * Reads a timed script of positions and permission answers and replays it on the main loop.
 * Loading checks the file's size and hands its text to parse, which sorts each good line into one
 * of three vectors and collects messages for the bad ones. Playing installs a scripted location
 * source, sets the starting permissions, then runs or posts one action for each entry. The entries
 * keep the order of the text; nothing sorts them by time.
 */
#include "platform/app/DeviceScript.h"

#include "platform/Clock.h"
#include "platform/StoragePermission.h"
#include "platform/app/ScriptWords.h"
#include "platform/ecma/FormatText.h"
#include "platform/sensors/Geolocation.h"
#include "platform/sensors/ScriptedLocation.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <variant>

namespace platform::app {

namespace {

using Entry = std::variant<DeviceScript::Fix, std::pair<bool, DeviceScript::Answer>>;

// Shortens a word from the script before it goes into a message, so that a huge word cannot flood
// the error list.
std::string echoed(std::string_view word) {
    return echoedWord(word, DeviceScript::maxEchoedLength);
}

std::optional<std::int64_t> milliseconds(std::string_view when) {
    if (!when.ends_with("ms")) {
        return std::nullopt;
    }
    // The suffix is cut off and the rest must be a whole number from 0 up: "250ms" gives 250,
    // while "-5ms" gives none, like a word without the suffix.
    const auto value = numberWord<std::int64_t>(when.substr(0, when.size() - 2));
    return value && *value >= 0 ? value : std::nullopt;
}

// The entry of one line's words; the reason when they make none.
std::variant<Entry, std::string> read(const std::vector<std::string_view>& line) {
    const auto at = milliseconds(line[0]);
    if (!at) {
        return ecma::formatText("the time {} is not <n>ms", echoed(line[0]));
    }
    // Only three words with one of these two names make a permission line. Other lines fall
    // through to the position check, so a misspelt permission name is answered with the message
    // about positions.
    if (line.size() == 3 && (line[1] == "location" || line[1] == "files")) {
        if (line[2] != "granted" && line[2] != "denied") {
            return ecma::formatText("{} takes granted or denied, not {}", echoed(line[1]), echoed(line[2]));
        }
        const PermissionStatus status = line[2] == "granted" ? PermissionStatus::granted : PermissionStatus::denied;
        // The flag is true for the location permission and false for the files; parse picks the
        // vector by it.
        return Entry(std::pair(line[1] == "location", DeviceScript::Answer{*at, status}));
    }
    if (line.size() != 4) {
        return std::string("a position takes a latitude, a longitude and an accuracy");
    }
    const auto latitude = numberWord<double>(line[1]);
    const auto longitude = numberWord<double>(line[2]);
    const auto accuracy = numberWord<double>(line[3]);
    if (!latitude || !longitude || !accuracy) {
        return ecma::formatText("a position takes three numbers, not {} {} {}", echoed(line[1]), echoed(line[2]),
                                echoed(line[3]));
    }
    const sensors::LocationFix fix{*latitude, *longitude, *accuracy};
    // The words are numbers by now; whether they make a possible position is left to the fix
    // itself, whose reason becomes the line's message.
    if (auto refusal = fix.refusal()) {
        return *refusal;
    }
    return Entry(DeviceScript::Fix{*at, fix});
}

// Runs what is due already at once, the rest when the clock reaches it.
void at(MainLoop& loop, std::int64_t time, std::function<void()> action) {
    // An entry due exactly now also runs at once, inside the caller, before the next entry is
    // looked at.
    if (static_cast<double>(time) <= Clock::current().getTimer()) {
        action();
    } else {
        loop.postAt(static_cast<double>(time), std::move(action));
    }
}

} // namespace

DeviceScript DeviceScript::parse(std::string_view text, std::string_view source, std::vector<std::string>& errors) {
    DeviceScript script;
    std::size_t lineNumber = 0;
    std::size_t badLines = 0;
    const auto report = [&](const std::string& reason) {
        // Each bad line is counted, but only the first maxReportedLines are written out. With 53
        // bad lines and a limit of 50, the list gets 50 reasons and then one line telling of 3
        // more, 53 in all.
        if (++badLines <= maxReportedLines) {
            errors.push_back(ecma::formatText("{}:{}: {}", source, lineNumber, reason));
        }
    };
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A byte order mark would otherwise stick to the first word and spoil the first line's time.
    std::size_t start = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    while (start < text.size()) {
        // Tested before a line is taken, so exactly maxLines lines are read and the message comes
        // only when text is left over. Blank lines and comments count too.
        if (lineNumber == maxLines) {
            errors.push_back(ecma::formatText("{}: more than {} lines: the rest is not read", source, maxLines));
            break;
        }
        // Without a further line break, find gives npos and min turns it into the text's end. The
        // last line is thus read whole, and start then lies past the end, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string_view> line = scriptWords(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0].starts_with("#")) {
            continue;
        }
        auto entry = read(line);
        if (const auto* reason = std::get_if<std::string>(&entry)) {
            report(*reason);
        } else if (const auto* fix = std::get_if<Fix>(&std::get<Entry>(entry))) {
            script.m_fixes.push_back(*fix);
        } else {
            const auto& [location, answer] = std::get<std::pair<bool, Answer>>(std::get<Entry>(entry));
            (location ? script.m_locationAnswers : script.m_fileAnswers).push_back(answer);
        }
    }
    if (badLines > maxReportedLines) {
        errors.push_back(ecma::formatText("{}: {} more bad lines not shown ({} in all)", source,
                                          badLines - maxReportedLines, badLines));
    }
    return script;
}

std::optional<DeviceScript> DeviceScript::load(const std::string& path, std::vector<std::string>& errors) {
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    // Being a regular file is asked separately, because on some systems a directory can be opened
    // as a stream too.
    if (!std::filesystem::is_regular_file(path, error) || !file) {
        errors.push_back(ecma::formatText("{}: cannot be read", path));
        return std::nullopt;
    }
    // The size is checked before the content is read, so an oversized file is never taken into
    // memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxFileBytes) {
        errors.push_back(
            ecma::formatText("{}: larger than the cap of {} bytes", path, static_cast<double>(maxFileBytes)));
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return parse(text, path, errors);
}

void DeviceScript::play(MainLoop& loop) const {
    // The permission starts as unknown only if the script holds an answer to it; otherwise a
    // program waiting for that answer would wait for good.
    auto location = std::make_shared<sensors::ScriptedLocation>(m_locationAnswers.empty() ? PermissionStatus::granted
                                                                                          : PermissionStatus::unknown);
    sensors::Geolocation::setSource(location);
    if (!m_fileAnswers.empty()) {
        StoragePermission::setStatus(PermissionStatus::unknown);
    }
    for (const Fix& fix : m_fixes) {
        // The actions hold the source by shared pointer and the entry by value, so the script may
        // be destroyed once play returns. Among entries already due, positions are applied before
        // either permission's answers, because this loop runs first.
        at(loop, fix.at, [location, fix = fix.fix] { location->moveTo(fix); });
    }
    for (const Answer& answer : m_locationAnswers) {
        at(loop, answer.at, [location, status = answer.status] { location->answerPermission(status); });
    }
    for (const Answer& answer : m_fileAnswers) {
        at(loop, answer.at, [status = answer.status] { StoragePermission::setStatus(status); });
    }
}

} // namespace platform::app
