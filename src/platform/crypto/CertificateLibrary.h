/*
 * Holds libcrypto's key, digest and certificate functions as typed pointers, null until the
 * constructor binds them. decltype takes each type from the OpenSSL headers, so calls are checked
 * as direct ones would be, yet naming the functions this way needs no symbol at link time.
 */
#pragma once

#include "platform/system/LoadedLibrary.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform::crypto {

// libcrypto's key and certificate functions, the library loaded when the first certificate is made: only a run that
// shows web pages makes one.
class CertificateLibrary : public system::LoadedLibrary<CertificateLibrary> {
public:
    decltype(&::EVP_PKEY_Q_keygen) PKEY_Q_keygen = nullptr;
    decltype(&::EVP_PKEY_free) PKEY_free = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_Digest) Digest = nullptr;
    decltype(&::i2d_PUBKEY) i2d_PUBKEY = nullptr;
    decltype(&::X509_new) X509_new = nullptr;
    decltype(&::X509_free) X509_free = nullptr;
    // The version counts from zero: 2 makes an X.509 v3 certificate, the one that may carry
    // extensions.
    decltype(&::X509_set_version) X509_set_version = nullptr;
    decltype(&::X509_get_serialNumber) X509_get_serialNumber = nullptr;
    decltype(&::ASN1_INTEGER_set) ASN1_INTEGER_set = nullptr;
    decltype(&::X509_getm_notBefore) X509_getm_notBefore = nullptr;
    decltype(&::X509_getm_notAfter) X509_getm_notAfter = nullptr;
    // Sets a time to now plus an offset in seconds: 3600 is an hour ahead.
    decltype(&::X509_gmtime_adj) X509_gmtime_adj = nullptr;
    decltype(&::X509_set_pubkey) X509_set_pubkey = nullptr;
    decltype(&::X509_get_subject_name) X509_get_subject_name = nullptr;
    decltype(&::X509_set_issuer_name) X509_set_issuer_name = nullptr;
    decltype(&::X509_NAME_add_entry_by_txt) X509_NAME_add_entry_by_txt = nullptr;
    decltype(&::X509V3_EXT_conf_nid) X509V3_EXT_conf_nid = nullptr;
    // Adds a copy of the extension, so the caller still frees its own with X509_EXTENSION_free.
    decltype(&::X509_add_ext) X509_add_ext = nullptr;
    decltype(&::X509_EXTENSION_free) X509_EXTENSION_free = nullptr;
    decltype(&::X509_sign) X509_sign = nullptr;
    decltype(&::OPENSSL_thread_stop) thread_stop = nullptr;

    static constexpr const char* file = "libcrypto.so.3";

private:
    // The constructor is private, so the base needs friendship to make the instance.
    friend class system::LoadedLibrary<CertificateLibrary>;
    CertificateLibrary();
};

} // namespace platform::crypto
