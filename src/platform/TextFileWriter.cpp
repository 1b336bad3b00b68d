/*
 * Creates a file under a name not yet taken and writes to it through a bare descriptor.
 * createNew() is the way in, since the constructor is private: it opens the file and hands the
 * descriptor to the writer, which owns it and closes it on destruction.
 */
#include "platform/TextFileWriter.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

namespace {
// Enough for any number of runs within one second; beyond it something else is wrong.
constexpr int maxAttempts = 1000;
} // namespace

TextFileWriter::TextFileWriter(int descriptor, std::filesystem::path path)
    : m_descriptor(descriptor), m_path(std::move(path)) {}

TextFileWriter::~TextFileWriter() {
    ::close(m_descriptor);
}

std::unique_ptr<TextFileWriter> TextFileWriter::createNew(const std::filesystem::path& folder, std::string_view stem,
                                                          std::string_view extension) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return nullptr;
    }
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        std::string name =
            attempt == 1 ? fmt::format("{}{}", stem, extension) : fmt::format("{}-{}{}", stem, attempt, extension);
        auto path = folder / name;
        // O_EXCL makes the check and the creation one step, so two programs starting together
        // can't get the same file; the loser sees EEXIST and tries the next number.
        int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            return std::unique_ptr<TextFileWriter>(new TextFileWriter(descriptor, std::move(path)));
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

// The system may take part of the text, so the loop drops what was written and goes on. After a
// failure, the earlier part stays in the file.
bool TextFileWriter::write(std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(m_descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

const std::filesystem::path& TextFileWriter::path() const {
    return m_path;
}

} // namespace platform
