#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// A new text file written synchronously: every write goes straight to the file, nothing is buffered.
class TextFileWriter {
public:
    static constexpr std::string_view lineEnding = "\n";

    // Creates `folder` (with its parents) and in it the file stem + extension; when that name is taken,
    // stem + "-2" + extension, then "-3"... An existing file is never replaced. nullptr on failure.
    static std::unique_ptr<TextFileWriter> createNew(const std::filesystem::path& folder, std::string_view stem,
                                                     std::string_view extension);

    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Writes the bytes of `text`; false when the file refused some of them.
    bool write(std::string_view text);
    const std::filesystem::path& path() const;

private:
    TextFileWriter(int descriptor, std::filesystem::path path);

    int m_descriptor;
    std::filesystem::path m_path;
};

} // namespace platform
