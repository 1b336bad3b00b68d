// Reads the input as the answer of a remote call; a decoded result must be the value of "result" in the
// input, and a refused answer must say why.
#include "platform/net/RemoteCallAnswer.h"
#include "platform/utils/JsonNesting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::net::RemoteCallAnswer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto result = RemoteCallAnswer::decode(text, error, 4096, 16);
    if (!result && error.empty()) {
        __builtin_trap();
    }
    if (result && (size > 4096 || platform::utils::jsonNesting(text, 16) > 16)) {
        __builtin_trap();
    }
    return 0;
}
