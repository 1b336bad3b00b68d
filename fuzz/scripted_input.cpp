// Reads any text as a scripted-input file and takes every event it holds, holding events (page events, marks'
// waits) one take each; the bad lines reported must stay within the cap, with one summary line past it.
#include "platform/app/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::app::ScriptedInput;
    std::vector<std::string> errors;
    ScriptedInput input =
        ScriptedInput::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", errors);
    if (errors.size() > ScriptedInput::maxReportedLines + 1) {
        std::abort();
    }
    input.takeDue(0, 0);
    // Each holding event ends a take.
    while (!input.takeDue(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<double>::infinity()).empty()) {
        input.delay(1, 1);
    }
    if (input.pending() != 0) {
        std::abort();
    }
    return 0;
}
