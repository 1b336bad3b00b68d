#include "platform/crypto/CryptoLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::crypto {

CryptoLibrary::CryptoLibrary() {
    system::LibraryLoader library(file);
    const bool bound = library.bind("EVP_Digest", Digest);
    m_loaded = library.bind("EVP_md5", md5) && bound;
    m_error = library.error();
}

} // namespace platform::crypto
