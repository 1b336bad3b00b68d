#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::crypto {

// MD5 (RFC 1321) through libcrypto, loaded on the first hash.
class Md5 {
public:
    // 32 lower-case hexadecimal digits; none only when libcrypto offers no MD5 (a FIPS-only build) or cannot be
    // loaded (told once as a diagnostic line naming the library).
    static std::optional<std::string> hexDigest(std::span<const std::uint8_t> bytes);
    static std::optional<std::string> hexDigest(std::string_view text);
};

} // namespace platform::crypto
