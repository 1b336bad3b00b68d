#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Owns one open file or socket descriptor and closes it when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor);
    ~FileDescriptor();

    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // -1 when none is held.
    int get() const;
    bool valid() const;
    // Closes the descriptor held, if any; false when closing reported an error (data may be lost).
    bool close();

    // The rest of an open regular file; none, with the reason, for anything else or one over `maxBytes`.
    std::optional<std::vector<std::uint8_t>> readFile(std::uintmax_t maxBytes, std::string& error) const;
    // Writes all of `bytes`; false, with the reason, when the system refuses.
    bool writeAll(std::span<const std::uint8_t> bytes, std::string& error) const;
    // The system's text for the last error (errno).
    static std::string lastError();

private:
    int m_descriptor = -1;
};

} // namespace platform
