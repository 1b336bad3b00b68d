#pragma once

#include "platform/system/LoadedLibrary.h"

#include <openssl/evp.h>

namespace platform::crypto {

// libcrypto's digest functions, the library loaded on the first hash: a start from local content hashes
// nothing, and libcrypto is among the largest libraries the program would otherwise load and link.
class CryptoLibrary : public system::LoadedLibrary<CryptoLibrary> {
public:
    decltype(&::EVP_Digest) Digest = nullptr;
    decltype(&::EVP_md5) md5 = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libcrypto.so.3";

private:
    friend class system::LoadedLibrary<CryptoLibrary>;
    CryptoLibrary();
};

} // namespace platform::crypto
