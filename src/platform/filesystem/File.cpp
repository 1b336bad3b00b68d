/*
 * Wraps a path and asks the disk anew at each call, so a File may name something that does not
 * exist and holds no handle. Questions about an entry swallow system errors and answer false, none
 * or an empty list. Operations that change the disk start with accessGranted and pass the system's
 * reason on in `error`.
 */
#include "platform/filesystem/File.h"

#include "platform/Folders.h"
#include "platform/StoragePermission.h"
#include "platform/filesystem/ConfinedPath.h"

#include <algorithm>
#include <system_error>

namespace platform::filesystem {

namespace {
// An empty path stands for a folder that could not be determined.
std::optional<File> folder(std::filesystem::path path) {
    if (path.empty()) {
        return std::nullopt;
    }
    return File(std::move(path));
}
} // namespace

std::optional<File> File::applicationStorageDirectory() {
    return folder(Folders::storage());
}

std::optional<File> File::documentsDirectory() {
    return folder(Folders::documents());
}

bool File::accessGranted(std::string& error) {
    // An open question counts as a refusal here, just like a denied permission.
    if (StoragePermission::status() != PermissionStatus::granted) {
        error = "storage permission not granted";
        return false;
    }
    return true;
}

File::File(std::filesystem::path nativePath) : m_nativePath(std::move(nativePath)) {}

// The entry need not exist, so the result can name a file about to be created.
std::optional<File> File::resolvePath(std::string_view relative, std::string& error) const {
    auto path = ConfinedPath::resolve(m_nativePath, relative, error);
    if (!path) {
        return std::nullopt;
    }
    return File(std::move(*path));
}

const std::filesystem::path& File::nativePath() const {
    return m_nativePath;
}

std::string File::name() const {
    return m_nativePath.filename().string();
}

bool File::exists() const {
    std::error_code ignored;
    // Links are followed, so a link whose target is missing gives false here and true in
    // isSymbolicLink.
    return std::filesystem::exists(m_nativePath, ignored);
}

bool File::isDirectory() const {
    std::error_code ignored;
    return std::filesystem::is_directory(m_nativePath, ignored);
}

bool File::isSymbolicLink() const {
    std::error_code ignored;
    return std::filesystem::is_symlink(m_nativePath, ignored);
}

std::optional<std::uintmax_t> File::size() const {
    std::error_code failure;
    // Asked first because the size of something other than a regular file depends on the system.
    if (!std::filesystem::is_regular_file(m_nativePath, failure)) {
        return std::nullopt;
    }
    auto bytes = std::filesystem::file_size(m_nativePath, failure);
    // The file may vanish between the two calls, which gives none as well.
    return failure ? std::nullopt : std::optional(bytes);
}

std::vector<File> File::getDirectoryListing() const {
    std::vector<File> entries;
    std::error_code failure;
    // The error code form does not throw. A folder that cannot be opened ends the loop at once,
    // and an error midway keeps the entries read so far.
    for (std::filesystem::directory_iterator it(m_nativePath, failure), end; !failure && it != end;
         it.increment(failure)) {
        entries.emplace_back(it->path());
    }
    // The system lists entries in no fixed order. All share the same parent, so comparing whole
    // paths orders them by name.
    std::ranges::sort(entries, [](const File& a, const File& b) { return a.m_nativePath < b.m_nativePath; });
    return entries;
}

bool File::createDirectory(std::string& error) const {
    if (!accessGranted(error)) {
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(m_nativePath, failure);
    // An existing folder is a success, also when reached through a link; the second test catches a
    // file that holds the name.
    if (failure || !isDirectory()) {
        error = failure ? failure.message() : "a file of that name exists";
        return false;
    }
    return true;
}

bool File::deleteFile(std::string& error) const {
    if (!accessGranted(error)) {
        return false;
    }
    std::error_code failure;
    // The status of the entry itself is taken, so a link to a folder passes the folder test below
    // and the link alone is deleted.
    auto status = std::filesystem::symlink_status(m_nativePath, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = "is a folder";
        return false;
    }
    std::filesystem::remove(m_nativePath, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    return true;
}

bool File::deleteDirectory(bool deleteContents, std::string& error) const {
    if (!accessGranted(error)) {
        return false;
    }
    std::error_code failure;
    // A link to a folder is not the folder: removing through it would empty someone else's folder.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(m_nativePath, failure))) {
        error = failure ? failure.message() : "not a folder";
        return false;
    }
    if (deleteContents) {
        // remove_all deletes links found inside without following them.
        std::filesystem::remove_all(m_nativePath, failure);
    } else {
        // This fails on a folder that still has entries, which protects its contents when
        // `deleteContents` is false.
        std::filesystem::remove(m_nativePath, failure);
    }
    if (failure) {
        error = failure.message();
        return false;
    }
    return true;
}

} // namespace platform::filesystem
