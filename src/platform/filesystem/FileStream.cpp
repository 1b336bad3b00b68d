/*
 * Reads a file whole into memory when opened, and writes through a temporary file that takes the
 * target's place at close. m_mode decides which calls are accepted; it is empty while the stream
 * is closed. A write must be finished with close, because the destructor throws the temporary file
 * away and leaves the target as it was.
 */
#include "platform/filesystem/FileStream.h"

#include "platform/amf/Amf3.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform::filesystem {

FileStream::~FileStream() {
    discard();
}

bool FileStream::open(const File& file, FileMode mode, std::string& error) {
    std::string ignored;
    // A stream still open for writing is committed here, so its file is in place before the new
    // one is opened.
    close(ignored);
    if (!File::accessGranted(error)) {
        return false;
    }
    return mode == FileMode::read ? openForReading(file, error) : openForWriting(file, error);
}

bool FileStream::openForReading(const File& file, std::string& error) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
    FileDescriptor descriptor(::open(file.nativePath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    auto content = descriptor.readFile(maxReadBytes, error);
    if (!content) {
        return false;
    }
    m_content = std::move(*content);
    m_position = 0;
    m_mode = FileMode::read;
    return true;
}

bool FileStream::openForWriting(const File& file, std::string& error) {
    const auto& target = file.nativePath();
    // Tested now because the rename onto a folder would otherwise fail only at close, after all
    // the writing.
    if (target.filename().empty() || file.isDirectory()) {
        error = "not a file name";
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(target.parent_path(), failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    // Placed beside the target so that the rename stays on one file system.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkostemp replaces the X's in `pattern` with the name it chose, which is why the path is
    // stored after the call.
    FileDescriptor descriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!descriptor.valid()) {
        error = FileDescriptor::lastError();
        return false;
    }
    m_temporary = std::move(descriptor);
    m_temporaryPath = pattern;
    m_target = target;
    m_writeFailed = false;
    m_mode = FileMode::write;
    return true;
}

bool FileStream::readable(std::string& error) const {
    if (m_mode != FileMode::read) {
        error = "stream not open for reading";
        return false;
    }
    return true;
}

bool FileStream::writable(std::string& error) const {
    if (m_mode != FileMode::write) {
        error = "stream not open for writing";
        return false;
    }
    if (m_writeFailed) {
        error = "an earlier write failed";
        return false;
    }
    return true;
}

std::optional<amf::Amf3Value> FileStream::readObject(std::string& error) {
    if (!readable(error)) {
        return std::nullopt;
    }
    // Decoding starts at m_position, the place readBytes also reads from.
    return amf::Amf3::decode(m_content, m_position, error);
}

std::optional<std::vector<std::uint8_t>> FileStream::readBytes(std::string& error) {
    if (!readable(error)) {
        return std::nullopt;
    }
    // With nothing left this gives an empty vector; none means the stream is not open for reading.
    std::vector<std::uint8_t> rest(m_content.begin() + static_cast<std::ptrdiff_t>(m_position), m_content.end());
    m_position = m_content.size();
    return rest;
}

std::size_t FileStream::bytesAvailable() const {
    return m_mode == FileMode::read ? m_content.size() - m_position : 0;
}

bool FileStream::writeObject(const amf::Amf3Value& value, std::string& error) {
    std::vector<std::uint8_t> encoded;
    // The value is encoded in full before anything is written, so a failed encoding leaves the
    // file unchanged and the stream usable.
    if (!writable(error) || !amf::Amf3::encode(value, encoded, error)) {
        return false;
    }
    return writeBytes(encoded, error);
}

bool FileStream::writeBytes(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!writable(error)) {
        return false;
    }
    if (!m_temporary.writeAll(bytes, error)) {
        // Part of the bytes may be in the file by now, so later writes are refused and commit will
        // not put it in place.
        m_writeFailed = true;
        return false;
    }
    return true;
}

// The stream ends up closed even when the commit fails, so a second call finds nothing to do and
// returns true.
bool FileStream::close(std::string& error) {
    if (m_mode == FileMode::write) {
        return commit(error);
    }
    m_mode.reset();
    m_content = {};
    m_position = 0;
    return true;
}

bool FileStream::commit(std::string& error) {
    if (m_writeFailed) {
        error = "an earlier write failed";
        discard();
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the whole new one.
    if (::fsync(m_temporary.get()) != 0 || !m_temporary.close()) {
        error = FileDescriptor::lastError();
        discard();
        return false;
    }
    std::error_code failure;
    // Replaces an old file of that name in one step.
    std::filesystem::rename(m_temporaryPath, m_target, failure);
    if (failure) {
        error = failure.message();
        discard();
        return false;
    }
    // The temporary name no longer exists, and an empty path keeps discard from unlinking it
    // later.
    m_temporaryPath.clear();
    m_mode.reset();
    return true;
}

// Also runs for a stream that is closed or reading, where the empty path means there is no file to
// delete.
void FileStream::discard() {
    m_temporary.close();
    if (!m_temporaryPath.empty()) {
        ::unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
    m_mode.reset();
}

} // namespace platform::filesystem
