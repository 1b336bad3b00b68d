/*
 * Turns a request's method, path and range into a status, headers and the span of an open file to
 * send. The checks run in order: method, then file, then range, and the first that fails gives a
 * short answer without a file. The body is not read here; the caller gets the descriptor with its
 * first byte and length.
 */
#include "platform/web/OriginAnswer.h"

#include "platform/Folders.h"
#include "platform/net/ByteRange.h"
#include "platform/web/MediaTypes.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform::web {

namespace {

OriginAnswer bare(int status) {
    OriginAnswer answer;
    answer.status = status;
    return answer;
}

// Whether the file lies in a folder of the application folder, or below one, that holds the isolation file.
bool isolated(const std::filesystem::path& file) {
    const auto top = Folders::application().lexically_normal();
    std::error_code error;
    // Climbs from the file's own folder to the application folder, which is looked at too: for
    // a/b/page.html below it, that is a/b, a, then the application folder. A lookup that fails
    // counts as no isolation file, as the error overload does not throw.
    for (auto folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / OriginAnswer::isolationFile, error)) {
            return true;
        }
        if (folder.lexically_normal() == top || folder == folder.parent_path()) {
            return false;
        }
    }
    return false;
}

} // namespace

OriginAnswer OriginAnswer::of(std::string_view method, const std::filesystem::path& file, std::string_view range) {
    if (method != "GET" && method != "HEAD") {
        auto answer = bare(405);
        answer.headers.emplace_back("Allow", "GET, HEAD");
        return answer;
    }
    // Not blocking: a pipe put in a file's place must not hold its server up.
    FileDescriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    // Type and size come from the opened descriptor, not the path, so they describe the very file
    // that is sent even if the path is replaced meanwhile. A folder can be opened for reading too,
    // and is refused here.
    if (!opened.valid() || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return bare(404);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto asked = net::ByteRange::read(range, size);
    if (asked.kind == net::ByteRange::Kind::unsatisfiable) {
        auto answer = bare(416);
        answer.headers.emplace_back("Content-Range", fmt::format("bytes */{}", size));
        return answer;
    }
    OriginAnswer answer;
    const bool part = asked.kind == net::ByteRange::Kind::part;
    answer.status = part ? 206 : 200;
    answer.first = part ? asked.first : 0;
    // Both ends of a range are included: bytes 100 to 199 make 100 bytes from 100.
    answer.length = part ? asked.last - asked.first + 1 : size;
    answer.headers = {
        {"Content-Type", std::string(MediaTypes::of(file))}, {"Accept-Ranges", "bytes"}, {"Cache-Control", "no-cache"}};
    if (isolated(file)) {
        answer.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
        answer.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
    }
    if (part) {
        answer.headers.emplace_back(
            "Content-Range", fmt::format("bytes {}-{}/{}", answer.first, answer.first + answer.length - 1, size));
    }
    // HEAD gets the same status, headers and length as GET, but no open file; an empty file has no
    // body to send either.
    if (method == "GET" && answer.length > 0) {
        answer.file = std::move(opened);
    }
    return answer;
}

} // namespace platform::web
