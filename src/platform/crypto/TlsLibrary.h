#pragma once

#include "platform/system/LoadedLibrary.h"

#include <openssl/ssl.h>

namespace platform::crypto {

// libssl's server functions, the library loaded when the first server of ours speaks TLS: only a run that shows web
// pages has one.
class TlsLibrary : public system::LoadedLibrary<TlsLibrary> {
public:
    decltype(&::TLS_server_method) TLS_server_method = nullptr;
    decltype(&::SSL_CTX_new) CTX_new = nullptr;
    decltype(&::SSL_CTX_free) CTX_free = nullptr;
    decltype(&::SSL_CTX_use_certificate) CTX_use_certificate = nullptr;
    decltype(&::SSL_CTX_use_PrivateKey) CTX_use_PrivateKey = nullptr;
    decltype(&::SSL_new) SSL_new = nullptr;
    decltype(&::SSL_free) SSL_free = nullptr;
    decltype(&::SSL_set_fd) set_fd = nullptr;
    decltype(&::SSL_accept) accept = nullptr;
    decltype(&::SSL_read) read = nullptr;
    decltype(&::SSL_write) write = nullptr;
    decltype(&::SSL_get_error) get_error = nullptr;
    decltype(&::SSL_shutdown) shutdown = nullptr;

    static constexpr const char* file = "libssl.so.3";

private:
    friend class system::LoadedLibrary<TlsLibrary>;
    TlsLibrary();
};

} // namespace platform::crypto
