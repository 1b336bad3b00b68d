/*
 * Hashes bytes with libcrypto's one-shot digest call and spells the result in hexadecimal; the
 * text overload passes its characters on as bytes, and an unavailable library or a failed digest
 * gives nullopt.
 */
#include "platform/crypto/Md5.h"

#include "platform/Diagnostics.h"
#include "platform/crypto/CryptoLibrary.h"

#include <utility>

namespace platform::crypto {

namespace {
// The library, or null, told once: a hash has no error of its own for its callers to log.
const CryptoLibrary* library() {
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (crypto == nullptr) {
        static bool told = false;
        // exchange returns the old value, so only the first failure writes the line.
        if (!std::exchange(told, true)) {
            Diagnostics::write("error", "no MD5: " + CryptoLibrary::error(), "crypto");
        }
    }
    return crypto;
}
} // namespace

std::optional<std::string> Md5::hexDigest(std::span<const std::uint8_t> bytes) {
    const CryptoLibrary* crypto = library();
    if (crypto == nullptr) {
        return std::nullopt;
    }
    // Room for the largest digest libcrypto makes; MD5 sets length to 16, which gives 32 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (crypto->Digest(bytes.data(), bytes.size(), digest, &length, crypto->md5(), nullptr) != 1) {
        return std::nullopt;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int index = 0; index < length; ++index) {
        // High half first, with leading zeros kept: 0x0A becomes 0a.
        hex += digits[digest[index] >> 4];
        hex += digits[digest[index] & 0x0F];
    }
    return hex;
}

std::optional<std::string> Md5::hexDigest(std::string_view text) {
    return hexDigest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace platform::crypto
