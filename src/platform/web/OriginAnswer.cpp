#include "platform/web/OriginAnswer.h"

#include "platform/FileDescriptor.h"
#include "platform/Folders.h"
#include "platform/net/ByteRange.h"
#include "platform/web/MediaTypes.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::web {

namespace {

OriginAnswer bare(int status) {
    OriginAnswer answer;
    answer.status = status;
    return answer;
}

// Up to `length` bytes of the file from `offset`: fewer when it has shrunk since it was measured.
std::vector<std::uint8_t> readAt(const FileDescriptor& file, std::uint64_t offset, std::uint64_t length) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count =
            ::pread(file.get(), bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(offset + filled));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

OriginAnswer OriginAnswer::of(std::string_view method, const std::filesystem::path& file, std::string_view range) {
    if (method != "GET" && method != "HEAD") {
        auto answer = bare(405);
        answer.headers.emplace_back("Allow", "GET, HEAD");
        return answer;
    }
    // Not blocking: a pipe put in a file's place must not hold the frame up.
    const FileDescriptor opened(::open((Folders::application() / file).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!opened.valid() || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return bare(404);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto asked = net::ByteRange::read(range, size);
    const auto unsatisfiable = [size] {
        auto answer = bare(416);
        answer.headers.emplace_back("Content-Range", fmt::format("bytes */{}", size));
        return answer;
    };
    if (asked.kind == net::ByteRange::Kind::unsatisfiable) {
        return unsatisfiable();
    }
    OriginAnswer answer;
    const bool part = asked.kind == net::ByteRange::Kind::part;
    if (!part && size > maxWholeBytes) {
        answer.refusal =
            fmt::format("the file is larger than {} MiB, which is given only in parts", maxWholeBytes >> 20);
        return answer;
    }
    const std::uint64_t first = part ? asked.first : 0;
    std::uint64_t length = part ? std::min(asked.last - asked.first + 1, maxPartBytes) : size;
    if (method == "GET") {
        answer.body = readAt(opened, first, length);
        length = answer.body.size();
        // Shrunk since it was measured.
        if (part && length == 0) {
            return unsatisfiable();
        }
    }
    answer.status = part ? 206 : 200;
    answer.headers = {
        {"Content-Type", std::string(MediaTypes::of(file))}, {"Accept-Ranges", "bytes"}, {"Cache-Control", "no-cache"}};
    if (part) {
        answer.headers.emplace_back("Content-Range", fmt::format("bytes {}-{}/{}", first, first + length - 1, size));
    }
    return answer;
}

} // namespace platform::web
