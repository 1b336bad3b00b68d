#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::filesystem {

// Turns a relative path that came from outside (configuration, scenario, scene files, launch parameters)
// into a path inside a base folder, or refuses it.
class ConfinedPath {
public:
    // `base` joined with `relative`, when `relative` is a plain '/'-separated relative path that stays
    // strictly inside `base`, also once symbolic links are followed. Refused (none, with the reason in
    // `error`): an empty path, an absolute one, a ".." segment, a backslash, a ':' (scheme or drive), a zero
    // byte, and a path naming the base folder itself.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& base, std::string_view relative,
                                                        std::string& error);
    // Whether `path` lies strictly inside `base`, also once symbolic links already on disk are followed;
    // false, with the reason in `error`, when it does not.
    static bool contains(const std::filesystem::path& base, const std::filesystem::path& path, std::string& error);
    // Why the text alone already refuses a relative path (the rules of resolve, before any folder is
    // looked at), or null when it does not.
    static const char* lexicalRefusal(std::string_view relative);

private:
    static bool strictlyInside(const std::filesystem::path& path, const std::filesystem::path& base);
};

} // namespace platform::filesystem
