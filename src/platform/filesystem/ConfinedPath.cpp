/*
 * Checks paths in two stages: first by their text, then by where they lead on disk. resolve
 * refuses bad text, joins the rest to the base and passes the result to contains, which compares
 * the normalised paths and then the paths with links followed. Both comparisons go through
 * strictlyInside.
 */
#include "platform/filesystem/ConfinedPath.h"

#include <fmt/format.h>

#include <system_error>

namespace platform::filesystem {

const char* ConfinedPath::lexicalRefusal(std::string_view relative) {
    if (relative.empty()) {
        return "empty path";
    }
    // System calls end a path at a zero byte, so what was checked and what was opened would
    // differ.
    if (relative.find('\0') != std::string_view::npos) {
        return "zero byte in path";
    }
    if (relative.find('\\') != std::string_view::npos) {
        return "backslash in path";
    }
    if (relative.find(':') != std::string_view::npos) {
        return "scheme or drive in path";
    }
    if (relative.front() == '/') {
        return "absolute path";
    }
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        // Whole segments are compared: "a/../b" is refused, while "a..b" is an ordinary name.
        if (relative.substr(start, end - start) == "..") {
            return "parent folder in path";
        }
        start = end + 1;
    }
    return nullptr;
}

bool ConfinedPath::strictlyInside(const std::filesystem::path& path, const std::filesystem::path& base) {
    // Against "/a/b", "/a/b/c" gives "c" and is inside; "/a/bc" gives "../bc" and is not; the base
    // itself gives ".". The result is empty when one path is absolute and the other relative.
    auto relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::optional<std::filesystem::path> ConfinedPath::resolve(const std::filesystem::path& base, std::string_view relative,
                                                           std::string& error) {
    if (const char* refusal = lexicalRefusal(relative)) {
        error = fmt::format("path refused: {}", refusal);
        return std::nullopt;
    }
    const auto normalBase = base.lexically_normal();
    auto joined = (normalBase / std::filesystem::path(relative)).lexically_normal();
    if (!contains(normalBase, joined, error)) {
        return std::nullopt;
    }
    // This is the joined path as written, with its links not replaced by their targets.
    return joined;
}

bool ConfinedPath::contains(const std::filesystem::path& base, const std::filesystem::path& path, std::string& error) {
    const auto normalBase = base.lexically_normal();
    const auto normalPath = path.lexically_normal();
    if (!strictlyInside(normalPath, normalBase)) {
        error = normalPath.lexically_relative(normalBase) == "." ? "path refused: names the folder itself"
                                                                 : "path refused: lies outside its folder";
        return false;
    }
    // Symbolic links already on disk must not lead out of the folder either.
    std::error_code failure;
    // weakly_canonical accepts a path whose end does not exist yet, so a file still to be created
    // can be checked. The base is resolved too, since it may itself lie behind a link.
    auto realBase = std::filesystem::weakly_canonical(normalBase, failure);
    // The second call would clear `failure` when it succeeds, so it is skipped once the first has
    // failed.
    auto realPath = failure ? std::filesystem::path() : std::filesystem::weakly_canonical(normalPath, failure);
    if (failure) {
        error = fmt::format("path refused: {}", failure.message());
        return false;
    }
    if (!strictlyInside(realPath, realBase)) {
        error = "path refused: leads out of its folder";
        return false;
    }
    return true;
}

} // namespace platform::filesystem
