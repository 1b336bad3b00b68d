#include "platform/net/CurlLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::net {

CurlLibrary::CurlLibrary() {
    system::LibraryLoader library(file);
    bool bound = library.bind("curl_global_init", global_init);
    bound = library.bind("curl_easy_init", easy_init) && bound;
    bound = library.bind("curl_easy_setopt", easy_setopt) && bound;
    bound = library.bind("curl_easy_getinfo", easy_getinfo) && bound;
    bound = library.bind("curl_easy_strerror", easy_strerror) && bound;
    bound = library.bind("curl_easy_cleanup", easy_cleanup) && bound;
    bound = library.bind("curl_multi_init", multi_init) && bound;
    bound = library.bind("curl_multi_add_handle", multi_add_handle) && bound;
    bound = library.bind("curl_multi_remove_handle", multi_remove_handle) && bound;
    bound = library.bind("curl_multi_perform", multi_perform) && bound;
    bound = library.bind("curl_multi_info_read", multi_info_read) && bound;
    bound = library.bind("curl_multi_strerror", multi_strerror) && bound;
    bound = library.bind("curl_multi_cleanup", multi_cleanup) && bound;
    bound = library.bind("curl_slist_append", slist_append) && bound;
    m_loaded = library.bind("curl_slist_free_all", slist_free_all) && bound;
    m_error = library.error();
}

} // namespace platform::net
