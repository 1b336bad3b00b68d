#pragma once

#include "platform/Diagnostics.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Keeps the platform's diagnostic lines for the life of the object, for platform tests that check what it
// says (engine tests see the lines in their RecordingLog).
class RecordingDiagnostics {
public:
    struct Line {
        std::string level;
        std::string text;
        std::string area;
    };

    RecordingDiagnostics() {
        platform::Diagnostics::setSink([this](std::string_view level, std::string_view text, std::string_view area,
                                              const char*, int, const char*) {
            lines.push_back({std::string(level), std::string(text), std::string(area)});
        });
    }
    ~RecordingDiagnostics() { platform::Diagnostics::setSink({}); }
    RecordingDiagnostics(const RecordingDiagnostics&) = delete;
    RecordingDiagnostics& operator=(const RecordingDiagnostics&) = delete;

    // Lines of that level whose text holds `fragment`.
    std::size_t count(std::string_view level, std::string_view fragment) const {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
            return line.level == level && line.text.find(fragment) != std::string::npos;
        }));
    }

    std::vector<Line> lines;
};

} // namespace testsupport
