/*
 * Makes a self-signed certificate for a host through a libcrypto reached by a table of functions.
 * The steps depend on each other: the key and an empty certificate come first, then the fields,
 * then the signature, and last the digest of the public key. A failure at any step sets `reason`
 * and returns null.
 */
#include "platform/web/OriginCertificate.h"

#include "platform/crypto/CertificateLibrary.h"
#include "platform/utils/Base64.h"

#include <openssl/objects.h>

#include <string>
#include <vector>

namespace platform::web {

namespace {
constexpr long dayInSeconds = 24L * 60 * 60;
} // namespace

std::unique_ptr<OriginCertificate> OriginCertificate::make(std::string_view host, std::string& reason) {
    const auto* library = crypto::CertificateLibrary::get();
    if (library == nullptr) {
        reason = crypto::CertificateLibrary::error();
        return nullptr;
    }
    // Owned from here on, so the destructor frees whatever was made when a later step returns
    // early. The constructor is private, which std::make_unique could not call.
    std::unique_ptr<OriginCertificate> made(new OriginCertificate());
    const std::string name(host);
    const std::string alternative = "DNS:" + name;
    made->m_key = library->PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    made->m_certificate = library->X509_new();
    X509* certificate = made->m_certificate;
    if (made->m_key == nullptr || certificate == nullptr) {
        reason = "no key or certificate could be made";
        return nullptr;
    }
    X509_NAME* subject = library->X509_get_subject_name(certificate);
    X509_EXTENSION* names =
        library->X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, const_cast<char*>(alternative.c_str()));
    // The chain stops at the first step that fails. Version 2 stands for X.509 v3, which
    // extensions need. The subject is filled before it is copied as the issuer, and signing comes
    // last because the signature covers the fields set before it. X509_sign returns the
    // signature's size, hence the test for more than 0.
    const bool signedWell =
        names != nullptr && library->X509_set_version(certificate, 2) == 1 &&
        library->ASN1_INTEGER_set(library->X509_get_serialNumber(certificate), 1) == 1 &&
        library->X509_gmtime_adj(library->X509_getm_notBefore(certificate), -dayInSeconds) != nullptr &&
        library->X509_gmtime_adj(library->X509_getm_notAfter(certificate), 365 * dayInSeconds) != nullptr &&
        library->X509_set_pubkey(certificate, made->m_key) == 1 &&
        library->X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                            reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0) == 1 &&
        library->X509_set_issuer_name(certificate, subject) == 1 &&
        library->X509_add_ext(certificate, names, -1) == 1 &&
        library->X509_sign(certificate, made->m_key, library->sha256()) > 0;
    // X509_add_ext puts a copy into the certificate, so this one is freed whether or not the chain
    // succeeded.
    if (names != nullptr) {
        library->X509_EXTENSION_free(names);
    }
    // Without a buffer, i2d_PUBKEY only tells the length. A failed chain gives 0 and so shares the
    // error path below.
    const int length = signedWell ? library->i2d_PUBKEY(made->m_key, nullptr) : 0;
    if (length <= 0) {
        reason = "the certificate could not be signed";
        return nullptr;
    }
    std::vector<unsigned char> publicKey(static_cast<std::size_t>(length));
    // i2d_PUBKEY moves the pointer it is given past what it wrote, so it gets one of its own.
    unsigned char* end = publicKey.data();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (library->i2d_PUBKEY(made->m_key, &end) != length ||
        library->Digest(publicKey.data(), publicKey.size(), digest, &digestLength, library->sha256(), nullptr) != 1) {
        reason = "the key's digest could not be made";
        return nullptr;
    }
    made->m_keyDigest = utils::Base64::encode(std::span<const std::uint8_t>(digest, digestLength));
    return made;
}

OriginCertificate::~OriginCertificate() {
    const auto* library = crypto::CertificateLibrary::get();
    if (library != nullptr) {
        // The certificate holds its own reference to the key, so both are freed here; either may
        // be null after a failed make().
        library->X509_free(m_certificate);
        library->PKEY_free(m_key);
    }
}

} // namespace platform::web
