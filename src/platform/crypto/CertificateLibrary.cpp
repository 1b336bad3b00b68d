/*
 * Fills a table of libcrypto function pointers: the constructor hands the library's file name to a
 * loader, binds each exported symbol to its member, and keeps the loader's error text in m_error.
 */
#include "platform/crypto/CertificateLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::crypto {

CertificateLibrary::CertificateLibrary() {
    system::LibraryLoader library(file);
    // The string is the symbol libcrypto exports and the member supplies the type, so both must
    // mean the same function; the compiler cannot notice a mismatch.
    library.bind("EVP_PKEY_Q_keygen", PKEY_Q_keygen);
    library.bind("EVP_PKEY_free", PKEY_free);
    library.bind("EVP_sha256", sha256);
    library.bind("EVP_Digest", Digest);
    library.bind("i2d_PUBKEY", i2d_PUBKEY);
    library.bind("X509_new", X509_new);
    library.bind("X509_free", X509_free);
    library.bind("X509_set_version", X509_set_version);
    library.bind("X509_get_serialNumber", X509_get_serialNumber);
    library.bind("ASN1_INTEGER_set", ASN1_INTEGER_set);
    library.bind("X509_getm_notBefore", X509_getm_notBefore);
    library.bind("X509_getm_notAfter", X509_getm_notAfter);
    library.bind("X509_gmtime_adj", X509_gmtime_adj);
    library.bind("X509_set_pubkey", X509_set_pubkey);
    library.bind("X509_get_subject_name", X509_get_subject_name);
    library.bind("X509_set_issuer_name", X509_set_issuer_name);
    library.bind("X509_NAME_add_entry_by_txt", X509_NAME_add_entry_by_txt);
    library.bind("X509V3_EXT_conf_nid", X509V3_EXT_conf_nid);
    library.bind("X509_add_ext", X509_add_ext);
    library.bind("X509_EXTENSION_free", X509_EXTENSION_free);
    library.bind("X509_sign", X509_sign);
    library.bind("OPENSSL_thread_stop", thread_stop);
    // Read last, so that it can tell of a failure in any bind above.
    m_error = library.error();
}

} // namespace platform::crypto
