#include "platform/FileDescriptor.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

FileDescriptor::FileDescriptor(int descriptor) : m_descriptor(descriptor) {}

FileDescriptor::~FileDescriptor() {
    close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

int FileDescriptor::get() const {
    return m_descriptor;
}

bool FileDescriptor::valid() const {
    return m_descriptor >= 0;
}

bool FileDescriptor::close() {
    if (m_descriptor < 0) {
        return true;
    }
    // The descriptor is gone after close() whatever it returns; retrying could close another one.
    return ::close(std::exchange(m_descriptor, -1)) == 0;
}

std::optional<std::vector<std::uint8_t>> FileDescriptor::readFile(std::uintmax_t maxBytes, std::string& error) const {
    struct stat status {};
    if (!valid() || ::fstat(m_descriptor, &status) != 0) {
        error = lastError();
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        error = "file too large to read";
        return std::nullopt;
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < content.size()) {
        ssize_t count = ::read(m_descriptor, content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = lastError();
            return std::nullopt;
        }
        if (count == 0) {
            // The file shrank since fstat: what is there is the content.
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    content.resize(filled);
    return content;
}

bool FileDescriptor::writeAll(std::span<const std::uint8_t> bytes, std::string& error) const {
    while (!bytes.empty()) {
        ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            error = lastError();
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FileDescriptor::lastError() {
    return std::error_code(errno, std::generic_category()).message();
}

} // namespace platform
