#include "platform/net/FileTransfer.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <utility>

namespace platform::net {

namespace {
// libcurl's texts for the failures of a file transfer, which error events and logs have always shown.
constexpr const char* couldNotRead = "Couldn't read a file:// file";
constexpr const char* readFailed = "Failed to open/read local data from file/application";

Transfer::Outcome failed(const char* failure) {
    Transfer::Outcome outcome;
    outcome.failure = failure;
    return outcome;
}
} // namespace

std::unique_ptr<FileTransfer> FileTransfer::start(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                  const ProgressHandler& onProgress, const FinishHandler& onFinish) {
    std::unique_ptr<FileTransfer> transfer(new FileTransfer());
    double size = 0;
    const Outcome outcome = transfer->read(path, maxBytes, size);
    if (!transfer->m_body.empty()) {
        onProgress(static_cast<double>(transfer->m_body.size()), size);
    }
    onFinish(outcome);
    return transfer;
}

FileTransfer::Outcome FileTransfer::read(const std::filesystem::path& path, std::uint64_t maxBytes, double& size) {
    // Not blocking: a pipe put in the file's place since it was checked must not hold the frame up.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return failed(couldNotRead);
    }
    size = static_cast<double>(status.st_size);
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        Outcome overCap;
        overCap.overCap = true;
        return overCap;
    }
    std::string error;
    auto content = file.readFile(maxBytes, error);
    if (!content) {
        return failed(readFailed);
    }
    m_body = std::move(*content);
    return Outcome{};
}

std::vector<std::uint8_t> FileTransfer::takeBody() {
    return std::exchange(m_body, {});
}

} // namespace platform::net
