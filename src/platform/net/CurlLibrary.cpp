#include "platform/net/CurlLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::net {

CurlLibrary::CurlLibrary() {
    system::LibraryLoader library(file);
    library.bind("curl_global_init", global_init);
    library.bind("curl_easy_init", easy_init);
    library.bind("curl_easy_setopt", easy_setopt);
    library.bind("curl_easy_getinfo", easy_getinfo);
    library.bind("curl_easy_strerror", easy_strerror);
    library.bind("curl_easy_cleanup", easy_cleanup);
    library.bind("curl_multi_init", multi_init);
    library.bind("curl_multi_add_handle", multi_add_handle);
    library.bind("curl_multi_remove_handle", multi_remove_handle);
    library.bind("curl_multi_perform", multi_perform);
    library.bind("curl_multi_info_read", multi_info_read);
    library.bind("curl_multi_strerror", multi_strerror);
    library.bind("curl_multi_cleanup", multi_cleanup);
    library.bind("curl_slist_append", slist_append);
    library.bind("curl_slist_free_all", slist_free_all);
    m_error = library.error();
}

} // namespace platform::net
