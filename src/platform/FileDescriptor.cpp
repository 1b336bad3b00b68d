#include "platform/FileDescriptor.h"

#include <unistd.h>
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

} // namespace platform
