#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

namespace platform::crypto {

std::optional<std::string> Md5::hexDigest(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return std::nullopt;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int index = 0; index < length; ++index) {
        hex += digits[digest[index] >> 4];
        hex += digits[digest[index] & 0x0F];
    }
    return hex;
}

std::optional<std::string> Md5::hexDigest(std::string_view text) {
    return hexDigest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace platform::crypto
