/*
 * Builds a short text that changes when a file of the application folder is edited, replaced or
 * found at another path. The address is judged first, then resolved inside the folder, and only a
 * regular file gets a mark.
 */
#include "quorvent/assets/storage/SourceMark.h"

#include "platform/Folders.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/AddressPolicy.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <filesystem>
#include <system_error>

namespace quorvent::assets::storage {

using platform::net::AddressKind;

std::optional<std::string> SourceMark::of(std::string_view address) {
    const auto verdict = platform::net::AddressPolicy::judge(platform::net::AddressUse::asset, address);
    const auto folder = platform::Folders::application();
    if (verdict.refusal || folder.empty() ||
        (verdict.kind != AddressKind::relative && verdict.kind != AddressKind::file)) {
        return std::nullopt;
    }
    std::string error;
    // A file address is resolved by the path the verdict extracted from it, a relative one as it
    // was given.
    const auto path = platform::filesystem::ConfinedPath::resolve(
        folder, verdict.kind == AddressKind::file ? verdict.file.string() : std::string(address), error);
    struct stat status {};
    if (!path || ::stat(path->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // The path too: another content folder played with the same storage holds files of the same names.
    std::error_code failure;
    // For example, 1200 bytes changed at 1700000000 s and 5 ns give "1200 1700000000.000000005
    // /app/a.png"; the nanoseconds are padded to nine digits.
    std::string mark = fmt::format("{} {}.{:09} {}", status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
                                   std::filesystem::absolute(*path, failure).string());
    return mark.size() <= maxLength ? std::optional(std::move(mark)) : std::nullopt;
}

} // namespace quorvent::assets::storage
