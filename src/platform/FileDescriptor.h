#pragma once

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

private:
    int m_descriptor = -1;
};

} // namespace platform
