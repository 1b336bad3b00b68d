#pragma once

#include <cstddef>

namespace platform::net {

// Limits of a RemoteCallConnection's calls.
struct RemoteCallOptions {
    // A call without a complete answer by then fails.
    double timeoutMs = 30000;
    std::size_t maxAnswerBytes = 1u << 20;
    int maxAnswerDepth = 64;
};

} // namespace platform::net
