/*
 * Binds the two libcrypto functions an MD5 hash needs and keeps the loader's error text.
 */
#include "platform/crypto/CryptoLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::crypto {

CryptoLibrary::CryptoLibrary() {
    system::LibraryLoader library(file);
    library.bind("EVP_Digest", Digest);
    library.bind("EVP_md5", md5);
    m_error = library.error();
}

} // namespace platform::crypto
