// Reads the input as the first argument of a launch: an argument over the cap is never decoded, and from
// well-formed text every pair decoded is text that encodes back.
#include "game/util/LaunchingParam.h"
#include "platform/ecma/UriComponent.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using util::LaunchingParam;
    const std::string argument(reinterpret_cast<const char*>(data), size);
    const auto params = LaunchingParam::paramsOf(argument);
    if (params.has_value() == (size > LaunchingParam::maxArgumentBytes)) {
        __builtin_trap();
    }
    if (params && platform::ecma::encodeURIComponent(argument)) {
        for (const auto& [key, value] : *params) {
            if (!platform::ecma::encodeURIComponent(key) || !platform::ecma::encodeURIComponent(value)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
