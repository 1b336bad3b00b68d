#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::web {

// A key and a certificate made for one host, in memory, at the start of the server that answers for it
// (OriginServer): nothing signs it but itself, and only the browser we start is told to take it, by the digest of
// its public key (SHA-256 of the key's DER, in Base64), which is all of it that leaves the program. An EC key on
// P-256, the certificate valid from a day ago for a year, naming the host as its subject's common name and its only
// alternative name.
class OriginCertificate {
public:
    // None, with the reason, when libcrypto is missing or refuses.
    static std::unique_ptr<OriginCertificate> make(std::string_view host, std::string& reason);
    ~OriginCertificate();
    OriginCertificate(const OriginCertificate&) = delete;
    OriginCertificate& operator=(const OriginCertificate&) = delete;

    [[nodiscard]] EVP_PKEY* key() const { return m_key; }
    [[nodiscard]] X509* certificate() const { return m_certificate; }
    [[nodiscard]] const std::string& keyDigest() const { return m_keyDigest; }

private:
    OriginCertificate() = default;

    EVP_PKEY* m_key = nullptr;
    X509* m_certificate = nullptr;
    std::string m_keyDigest;
};

} // namespace platform::web
