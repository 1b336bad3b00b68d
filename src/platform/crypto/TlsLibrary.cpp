/*
 * Binds the libssl functions a TLS server needs, from making a context with its certificate and
 * key to accepting, reading, writing and shutting down a connection.
 */
#include "platform/crypto/TlsLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::crypto {

TlsLibrary::TlsLibrary() {
    system::LibraryLoader library(file);
    library.bind("TLS_server_method", TLS_server_method);
    library.bind("SSL_CTX_new", CTX_new);
    library.bind("SSL_CTX_free", CTX_free);
    library.bind("SSL_CTX_use_certificate", CTX_use_certificate);
    library.bind("SSL_CTX_use_PrivateKey", CTX_use_PrivateKey);
    library.bind("SSL_new", SSL_new);
    library.bind("SSL_free", SSL_free);
    library.bind("SSL_set_fd", set_fd);
    library.bind("SSL_accept", accept);
    library.bind("SSL_read", read);
    library.bind("SSL_write", write);
    library.bind("SSL_get_error", get_error);
    library.bind("SSL_shutdown", shutdown);
    // Taken after the last bind, so that a failure anywhere above can show in it.
    m_error = library.error();
}

} // namespace platform::crypto
