// Reads any bytes as the head of a request to the application's file server: a head read keeps its target as written,
// a path, and a head's end is found within the bytes.
#include "platform/web/OriginRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto end = platform::web::OriginRequest::headEnd(bytes);
    if (end && *end > bytes.size()) {
        std::abort();
    }
    const auto request = platform::web::OriginRequest::read(end ? bytes.substr(0, *end) : bytes);
    if (request && (!request->target.starts_with('/') || request->method.empty() ||
                    request->target.size() + request->method.size() > bytes.size())) {
        std::abort();
    }
    return 0;
}
