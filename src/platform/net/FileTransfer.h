#pragma once

#include "platform/net/Transfer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform::net {

// A file of this machine read whole by its start, without libcurl: the path is one its caller confined to the
// application folder. It ends as libcurl's file transfers did, with its words for a failure.
class FileTransfer : public Transfer {
public:
    // Reads the file and calls the handlers before it returns: progress once when there are bytes (the file's
    // size as the total), then the end. A file over `maxBytes` ends over the cap, its bytes dropped.
    static std::unique_ptr<FileTransfer> start(const std::filesystem::path& path, std::uint64_t maxBytes,
                                               const ProgressHandler& onProgress, const FinishHandler& onFinish);

    std::vector<std::uint8_t> takeBody() override;

private:
    FileTransfer() = default;

    Outcome read(const std::filesystem::path& path, std::uint64_t maxBytes, double& size);

    std::vector<std::uint8_t> m_body;
};

} // namespace platform::net
