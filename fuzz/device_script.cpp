// Reads any text as a device script: every position kept must be on earth, and the lines reported must stay
// within the cap, with one summary line past it and one for lines past the line cap.
#include "platform/app/DeviceScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::app::DeviceScript;
    std::vector<std::string> errors;
    const DeviceScript script =
        DeviceScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", errors);
    if (errors.size() > DeviceScript::maxReportedLines + 2) {
        std::abort();
    }
    for (const auto& fix : script.fixes()) {
        if (fix.at < 0 || fix.fix.refusal() || !std::isfinite(fix.fix.latitude)) {
            std::abort();
        }
    }
    return 0;
}
