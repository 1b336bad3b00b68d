/*
 * Reaches the entries of one folder through open directory handles, so that each name is looked up
 * in a folder already held open. The operations on a path first go through place, which checks the
 * text, opens the folders along it and hands back the last one with the final name; the work is
 * then done on that pair. Writes go to a temporary file that is renamed over the target, and
 * removal walks down folder by folder. Nothing stays open between calls, since the object keeps
 * just its path.
 */
#include "platform/filesystem/ConfinedFolder.h"

#include "platform/filesystem/ConfinedPath.h"
#include "platform/filesystem/File.h"

#include <fmt/format.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform::filesystem {

namespace {
// O_NOFOLLOW guards just the last name of a path, which is why folders are opened one name at a
// time instead of by a joined path.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names of a relative path; empty and "." segments name nothing.
std::vector<std::string> namesOf(std::string_view relative) {
    // "a//./b/" gives "a" and "b". A ".." would be kept as a name, so the text must have passed
    // lexicalRefusal first.
    std::vector<std::string> names;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last segment, as after a trailing slash, still ends
    // the loop normally.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        auto name = relative.substr(start, end - start);
        if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return names;
}

// Reads errno, so it must be called right after the failed open, before another system call can
// change it.
std::string openFailure(std::string_view name) {
    // O_NOFOLLOW on a link gives ELOOP; O_DIRECTORY on a file gives ENOTDIR.
    if (errno == ELOOP || errno == ENOTDIR) {
        return fmt::format("path refused: \"{}\" is a link or a file", name);
    }
    return FileDescriptor::lastError();
}

FileDescriptor openFolderAt(int at, const std::string& name, bool create, std::string& error) {
    // EEXIST is no failure here: the name may be a folder already, and the open below refuses it
    // if it is something else.
    if (create && ::mkdirat(at, name.c_str(), 0777) != 0 && errno != EEXIST) {
        error = FileDescriptor::lastError();
        return {};
    }
    FileDescriptor folder(::openat(at, name.c_str(), folderFlags));
    if (!folder.valid()) {
        error = openFailure(name);
    }
    return folder;
}

// A name beside `name` that nothing else uses, created empty for writing.
std::pair<FileDescriptor, std::string> createTemporary(int folder, const std::string& name, std::string& error) {
    // Kept across calls, so that a later write in this process starts from a fresh number.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "a.txt" in process 42 with the counter at 0 this is ".a.txt.42-0"; if that is taken,
        // the next try is ".a.txt.42-1".
        std::string temporary = fmt::format(".{}.{}-{}", name, ::getpid(), counter++);
        // O_EXCL makes the open fail on a name that exists, even a link, so no other file is ever
        // emptied or written through.
        FileDescriptor file(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.valid()) {
            return {std::move(file), std::move(temporary)};
        }
        // Another name helps only against a name already taken; a full disk or a missing right
        // would fail again.
        if (errno != EEXIST) {
            break;
        }
    }
    error = FileDescriptor::lastError();
    return {};
}
} // namespace

ConfinedFolder::ConfinedFolder(std::filesystem::path path) : m_path(std::move(path)) {}

const std::filesystem::path& ConfinedFolder::path() const {
    return m_path;
}

bool ConfinedFolder::accepts(std::string_view relative, std::string& error) {
    if (const char* refusal = ConfinedPath::lexicalRefusal(relative)) {
        error = fmt::format("path refused: {}", refusal);
        return false;
    }
    // "." and "./" pass the text rules but leave no name, and place needs at least one to take as
    // the last.
    if (namesOf(relative).empty()) {
        error = "path refused: names the folder itself";
        return false;
    }
    return true;
}

bool ConfinedFolder::isFile(std::string_view relative) const {
    std::string ignored;
    // A refused path or a folder that cannot be opened gives false, the same as a missing entry.
    Place at = place(relative, false, ignored);
    struct stat status {};
    return at.folder.valid() && ::fstatat(at.folder.get(), at.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode);
}

std::optional<std::vector<std::uint8_t>> ConfinedFolder::read(std::string_view relative, std::string& error,
                                                              std::uintmax_t maxBytes) const {
    if (!File::accessGranted(error)) {
        return std::nullopt;
    }
    Place at = place(relative, false, error);
    if (!at.folder.valid()) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from waiting when the name is a pipe without a writer.
    FileDescriptor file(::openat(at.folder.get(), at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        error = openFailure(at.name);
        return std::nullopt;
    }
    // The caller can lower the limit but not raise it above maxReadBytes.
    return file.readFile(std::min(maxBytes, maxReadBytes), error);
}

bool ConfinedFolder::write(std::string_view relative, std::span<const std::uint8_t> bytes, std::string& error,
                           Durability durability) const {
    if (!File::accessGranted(error)) {
        return false;
    }
    Place at = place(relative, true, error);
    if (!at.folder.valid()) {
        return false;
    }
    // The temporary file lies in the target's own folder, so the rename stays on one file system
    // and replaces the old file in one step.
    auto [file, temporary] = createTemporary(at.folder.get(), at.name, error);
    if (!file.valid()) {
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the whole new one.
    bool written = file.writeAll(bytes, error);
    // close is checked because some file systems report a failed write only then.
    if (written && ((durability == Durability::durable && ::fsync(file.get()) != 0) || !file.close())) {
        error = FileDescriptor::lastError();
        written = false;
    }
    // If the target name is a link, the rename replaces the link and leaves what it leads to
    // alone.
    if (written && ::renameat(at.folder.get(), temporary.c_str(), at.folder.get(), at.name.c_str()) != 0) {
        error = errno == EISDIR ? "a folder of that name exists" : FileDescriptor::lastError();
        written = false;
    }
    if (!written) {
        ::unlinkat(at.folder.get(), temporary.c_str(), 0);
    }
    return written;
}

bool ConfinedFolder::remove(std::string_view relative, std::string& error) const {
    if (!File::accessGranted(error)) {
        return false;
    }
    Place at = place(relative, false, error);
    if (!at.folder.valid()) {
        // A missing folder on the way means the entry is gone too, which counts as success.
        // `error` then still holds the text of the failed open, so callers must go by the result.
        return at.failure == ENOENT;
    }
    return removeEntry(at.folder.get(), at.name, 0, error);
}

bool ConfinedFolder::removeContents(std::string& error) const {
    if (!File::accessGranted(error)) {
        return false;
    }
    FileDescriptor self = openSelf(false, error);
    if (!self.valid()) {
        // A folder that does not exist has no contents to remove.
        return errno == ENOENT;
    }
    return removeEntries(self.get(), 0, error);
}

FileDescriptor ConfinedFolder::openSelf(bool create, std::string& error) const {
    const auto parent = m_path.parent_path();
    if (create) {
        std::error_code failure;
        // A failure here is not looked at, because the open below fails as well and gives the
        // reason.
        std::filesystem::create_directories(parent, failure);
    }
    // The folders above are the application's own; only this one's entries are guarded.
    FileDescriptor above(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!above.valid()) {
        error = FileDescriptor::lastError();
        return {};
    }
    return openFolderAt(above.get(), m_path.filename().string(), create, error);
}

// For "a/b/c.txt" it opens this folder, then "a", then "b", and returns the handle of "b" with the
// name "c.txt". With `create` the missing folders are made on the way.
ConfinedFolder::Place ConfinedFolder::place(std::string_view relative, bool create, std::string& error) const {
    Place at;
    if (!accepts(relative, error)) {
        return at;
    }
    auto names = namesOf(relative);
    at.name = std::move(names.back());
    names.pop_back();
    at.folder = openSelf(create, error);
    for (const std::string& name : names) {
        if (!at.folder.valid()) {
            break;
        }
        // The new folder is opened from the old handle before the assignment replaces that handle.
        at.folder = openFolderAt(at.folder.get(), name, create, error);
    }
    // remove tells a missing folder from other failures by this number. A path refused above
    // leaves it at 0, so it is never taken for a missing one.
    at.failure = at.folder.valid() ? 0 : errno;
    return at;
}

bool ConfinedFolder::removeEntry(int folder, const std::string& name, int depth, std::string& error) {
    struct stat status {};
    // The link itself is examined, so a link to a folder is unlinked below and not walked into.
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = FileDescriptor::lastError();
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
            error = FileDescriptor::lastError();
            return false;
        }
        return true;
    }
    // The first entry has depth 0, so folders at depths 0 to 255 are entered and one at 256 is
    // refused. The limit also bounds the handles held open, one for each level.
    if (depth >= maxDepth) {
        error = fmt::format("folders nested deeper than {} levels", maxDepth);
        return false;
    }
    // Should the folder have been swapped for a link since the check above, this open refuses it.
    FileDescriptor inner = openFolderAt(folder, name, false, error);
    if (!inner.valid() || !removeEntries(inner.get(), depth + 1, error)) {
        return false;
    }
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) {
        error = FileDescriptor::lastError();
        return false;
    }
    return true;
}

// Names are collected before the caller acts on them, so deleting entries cannot disturb the
// listing. A copied handle shares its read position with the original, so a handle should be
// listed just once.
std::optional<std::vector<std::string>> ConfinedFolder::entryNames(int folder, std::string& error) {
    // The listing reads a copy of the handle, which closedir closes.
    DIR* listing = ::fdopendir(::dup(folder));
    if (listing == nullptr) {
        error = FileDescriptor::lastError();
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name(entry->d_name);
        // Without this check, removal would go on into the folder itself and its parent.
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

bool ConfinedFolder::removeEntries(int folder, int depth, std::string& error) {
    const auto names = entryNames(folder, error);
    if (!names) {
        return false;
    }
    bool removed = true;
    for (const std::string& name : *names) {
        // removeEntry stands first so that it runs even after a failure: the other entries are
        // still removed, and `error` keeps the last reason.
        removed = removeEntry(folder, name, depth, error) && removed;
    }
    return removed;
}

std::optional<std::vector<std::string>> ConfinedFolder::fileNames(std::string& error) const {
    if (!File::accessGranted(error)) {
        return std::nullopt;
    }
    const FileDescriptor self = openSelf(false, error);
    auto names = self.valid() ? entryNames(self.get(), error) : std::nullopt;
    if (names) {
        std::erase_if(*names, [&self](const std::string& name) {
            struct stat status {};
            // An entry that vanished since the listing is dropped as well.
            return ::fstatat(self.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode);
        });
    }
    return names;
}

} // namespace platform::filesystem
