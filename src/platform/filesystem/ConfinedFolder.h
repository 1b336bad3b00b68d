#pragma once

#include "platform/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::filesystem {

// A folder of the application's own whose entries are reached from the folder's handle, one name at a time,
// never following a symbolic link: a folder swapped for a link while we work cannot send a read, a write or a
// delete outside. Relative paths follow ConfinedPath's rules. Every operation needs the storage permission and
// reports a failure as false or none with the reason in `error`.
class ConfinedFolder {
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::uintmax_t maxReadBytes = std::uintmax_t{1} << 30;
    // Folders nested deeper than this are not walked into.
    static constexpr int maxDepth = 256;

    // How a write reaches the disk. Durably: the bytes are on the disk before the file replaces the old one, so
    // that a crash of the system leaves one or the other whole, at the cost of waiting for the disk (on a busy
    // one, a second or more). Lightly: the system writes them when it will; for files that can be made again,
    // such as a cache's, whose reader must take a file cut short by a crash for a missing one.
    enum class Durability { durable, light };

    explicit ConfinedFolder(std::filesystem::path path);

    const std::filesystem::path& path() const;

    // Whether `relative` is a path this folder takes at all.
    static bool accepts(std::string_view relative, std::string& error);
    // Whether a plain file (no folder, no link) is at `relative`.
    bool isFile(std::string_view relative) const;
    // A file larger than maxBytes is refused.
    std::optional<std::vector<std::uint8_t>> read(std::string_view relative, std::string& error,
                                                  std::uintmax_t maxBytes = maxReadBytes) const;
    // Replaces the file at `relative` with `bytes` once they are all written, creating the missing folders.
    bool write(std::string_view relative, std::span<const std::uint8_t> bytes, std::string& error,
               Durability durability = Durability::durable) const;
    // Removes the entry at `relative`: a file, a link (not what it leads to), or a folder with everything in
    // it. True when nothing is left there, also when nothing was.
    bool remove(std::string_view relative, std::string& error) const;
    // Removes everything in the folder and keeps the folder.
    bool removeContents(std::string& error) const;
    // The names of the plain files directly in the folder (no folder, no link), in no order; none when the
    // folder cannot be opened.
    std::optional<std::vector<std::string>> fileNames(std::string& error) const;

private:
    // The folder that holds the last name of a path, opened along the path, and that name.
    // On failure the folder is invalid and `failure` holds the system's error number, if any.
    struct Place {
        FileDescriptor folder;
        std::string name;
        int failure = 0;
    };

    FileDescriptor openSelf(bool create, std::string& error) const;
    Place place(std::string_view relative, bool create, std::string& error) const;
    static bool removeEntry(int folder, const std::string& name, int depth, std::string& error);
    static bool removeEntries(int folder, int depth, std::string& error);
    static std::optional<std::vector<std::string>> entryNames(int folder, std::string& error);

    std::filesystem::path m_path;
};

} // namespace platform::filesystem
