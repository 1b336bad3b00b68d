#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvent::assets::storage {

// What tells one version of a file of the application folder from another: its path, size and time of last
// change. The device cache keeps the mark of the file each copy was made from, so that a copy of a file edited
// since is not served.
class SourceMark {
public:
    // Longer marks are not ones this class made.
    static constexpr std::size_t maxLength = 8192;

    SourceMark() = delete;

    // The mark of the file that an asset address (relative to the application folder, or a file address) reads;
    // none for a web address or when there is no such file.
    static std::optional<std::string> of(std::string_view address);
};

} // namespace quorvent::assets::storage
