#pragma once

namespace platform::filesystem {

// How a FileStream opens its file: reading the whole file, or writing a new content that replaces it.
enum class FileMode { read, write };

} // namespace platform::filesystem
