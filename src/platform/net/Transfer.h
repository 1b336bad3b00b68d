#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::net {

// One load of a URLLoader under way: a web download (CurlTransfer) or a file of this machine (FileTransfer).
// Reports progress and its end to its owner through the handlers it was started with.
class Transfer {
public:
    struct Outcome {
        // Status of the last HTTP answer; 0 when there was none (no connection, a file).
        int32_t status = 0;
        // What went wrong, in libcurl's words for the kind of failure; empty on success.
        std::string failure;
        // A redirect led to a scheme that is not allowed; `failure` then says where it went wrong.
        bool refusedRedirect = false;
        // The body grew, or was announced to grow, beyond the transfer's cap.
        bool overCap = false;
        // The transfer was still under way at its time limit, and was given up.
        bool overTime = false;
    };
    using ProgressHandler = std::function<void(double bytesLoaded, double bytesTotal)>;
    using FinishHandler = std::function<void(const Outcome&)>;

    // An HTTP status that does not stand for success (2xx); 0 (no HTTP answer) is none.
    static bool refusedStatus(int32_t status);

    Transfer() = default;
    virtual ~Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The body received; valid once the transfer has finished.
    virtual std::vector<std::uint8_t> takeBody() = 0;
};

} // namespace platform::net
