// Reads the input as the address a tracker page tried to open. An address over the cap is never read; an
// answer's data is JSON no deeper than the cap, and a problem is named whenever data is dropped.
#include "game/tracker/impl/TrackerAnswer.h"
#include "platform/utils/JsonNesting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tracker::impl::TrackerAnswer;
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto answer = TrackerAnswer::read(address, problem);
    if (answer && size > TrackerAnswer::maxAddressLength) {
        __builtin_trap();
    }
    if (answer &&
        platform::utils::jsonNesting(answer->data.dump(), TrackerAnswer::maxDataDepth) > TrackerAnswer::maxDataDepth) {
        __builtin_trap();
    }
    if (answer && !problem.empty() && !answer->data.is_null()) {
        __builtin_trap();
    }
    return 0;
}
