#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::filesystem {

// A file or folder of the application's own folders, named by its path on this machine. Paths below one of
// those folders come from resolvePath, which confines them. Operations that change the disk or read a file's
// content need the storage permission; every failure is a false result with the reason in `error`.
class File {
public:
    // The folder the application keeps its own files in between runs; none when there is no usable home.
    static std::optional<File> applicationStorageDirectory();
    // The folder of files left to the user (log files); none when there is no usable home.
    static std::optional<File> documentsDirectory();
    // False, with the reason, unless the storage permission is granted.
    static bool accessGranted(std::string& error);

    explicit File(std::filesystem::path nativePath);

    // The entry at the '/'-separated `relative` path below this folder; none when the path is refused
    // (see ConfinedPath).
    std::optional<File> resolvePath(std::string_view relative, std::string& error) const;

    const std::filesystem::path& nativePath() const;
    std::string name() const;
    bool exists() const;
    bool isDirectory() const;
    // Whether the entry itself is a symbolic link (isDirectory and size look through it).
    bool isSymbolicLink() const;
    // Bytes of a file; none for a folder or a missing entry.
    std::optional<std::uintmax_t> size() const;
    // The entries of this folder, sorted by name; empty when it is no readable folder.
    std::vector<File> getDirectoryListing() const;

    // Creates this folder and its missing parents.
    bool createDirectory(std::string& error) const;
    // Deletes this file; a folder is refused.
    bool deleteFile(std::string& error) const;
    // Deletes this folder: an empty one, or with everything in it when `deleteContents` is true.
    bool deleteDirectory(bool deleteContents, std::string& error) const;

private:
    std::filesystem::path m_nativePath;
};

} // namespace platform::filesystem
