#pragma once

#include "platform/system/LoadedLibrary.h"

#include <curl/curl.h>

namespace platform::net {

// libcurl's functions, the library loaded on the first web transfer: files of the application folder are
// read without it, and libcurl brings some thirty libraries of its own (TLS, Kerberos, LDAP, SSH, HTTP/2,
// international names) that every start, even --help, would otherwise load and link.
class CurlLibrary : public system::LoadedLibrary<CurlLibrary> {
public:
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_strerror) multi_strerror = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libcurl.so.4";

private:
    friend class system::LoadedLibrary<CurlLibrary>;
    CurlLibrary();
};

} // namespace platform::net
