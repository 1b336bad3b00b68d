#pragma once

#include "platform/MainLoop.h"
#include "platform/PermissionStatus.h"
#include "platform/sensors/LocationFix.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// What the device answers in a test or a headless run, read from a text file, one line each:
//
//     # comment
//     <n>ms <latitude> <longitude> <accuracy>   a position (degrees, degrees, metres)
//     <n>ms location granted|denied             the answer to the location permission
//     <n>ms files granted|denied                the answer to the file-system permission
//
// <n>ms is the program clock's time. A position must be finite and on earth (latitude from -90 to 90,
// longitude from -180 to 180, accuracy from 0 to LocationFix::maxAccuracy). A bad line is reported with its
// line number and skipped.
class DeviceScript {
public:
    struct Fix {
        std::int64_t at;
        sensors::LocationFix fix;
    };
    struct Answer {
        std::int64_t at;
        PermissionStatus status;
    };

    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t{1} << 20;
    // Lines past this many are not read.
    static constexpr std::size_t maxLines = 100'000;
    // Bad lines past this many are only counted, in one last line.
    static constexpr std::size_t maxReportedLines = 50;
    static constexpr std::size_t maxEchoedLength = 40;

    // The entries of every good line; each bad line adds "<source>:<line>: <reason>" to errors.
    static DeviceScript parse(std::string_view text, std::string_view source, std::vector<std::string>& errors);
    // The file parsed as above; none, with the reason in errors, when it cannot be read.
    static std::optional<DeviceScript> load(const std::string& path, std::vector<std::string>& errors);

    [[nodiscard]] const std::vector<Fix>& fixes() const { return m_fixes; }
    [[nodiscard]] const std::vector<Answer>& locationAnswers() const { return m_locationAnswers; }
    [[nodiscard]] const std::vector<Answer>& fileAnswers() const { return m_fileAnswers; }

    // Makes the device follow the script on loop's clock: positions come from a sensors::ScriptedLocation
    // installed as the geolocation source; each permission's question stays open until its first answer
    // (without an answer in the script, location is granted and the file system left as it is). What is due
    // already happens at once, the rest in the gap when its time comes.
    void play(MainLoop& loop = MainLoop::instance()) const;

private:
    std::vector<Fix> m_fixes;
    std::vector<Answer> m_locationAnswers;
    std::vector<Answer> m_fileAnswers;
};

} // namespace platform::app
