#pragma once

#include "platform/FileDescriptor.h"
#include "platform/amf/Amf3Value.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileMode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::filesystem {

// Reads or writes one file synchronously. Reading takes the whole file at open. Writing goes to a temporary
// file beside it, which close() renames over the file: a reader sees the old content or the new one, never
// half of one. Failures are false or none results with the reason in `error`.
class FileStream {
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::uintmax_t maxReadBytes = std::uintmax_t{1} << 30;

    FileStream() = default;
    // A write that was not closed is discarded.
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Closes what was open first. Writing creates the missing parent folders.
    bool open(const File& file, FileMode mode, std::string& error);

    // Reading: the next value of the object serialisation, and what is left unread.
    std::optional<amf::Amf3Value> readObject(std::string& error);
    std::optional<std::vector<std::uint8_t>> readBytes(std::string& error);
    std::size_t bytesAvailable() const;

    // Writing: one value of the object serialisation, and plain bytes.
    bool writeObject(const amf::Amf3Value& value, std::string& error);
    bool writeBytes(std::span<const std::uint8_t> bytes, std::string& error);

    // Ends the stream. A write replaces the file now; false when it could not (the file is then untouched,
    // as it is when any earlier write failed).
    bool close(std::string& error);

private:
    bool openForReading(const File& file, std::string& error);
    bool openForWriting(const File& file, std::string& error);
    bool readable(std::string& error) const;
    bool writable(std::string& error) const;
    bool commit(std::string& error);
    void discard();

    std::optional<FileMode> m_mode;
    std::vector<std::uint8_t> m_content;
    std::size_t m_position = 0;
    FileDescriptor m_temporary;
    std::filesystem::path m_temporaryPath;
    std::filesystem::path m_target;
    bool m_writeFailed = false;
};

} // namespace platform::filesystem
