/*
 * The two HTTP methods a request can name, GET and POST.
 */
#pragma once

namespace platform::net {

enum class URLRequestMethod { get, post };

} // namespace platform::net
