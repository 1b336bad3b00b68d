#pragma once

#include "platform/net/URLRequestMethod.h"

#include <string>
#include <utility>

namespace platform::net {

// What a URLLoader asks for. An address without a scheme is a relative path below the application folder.
struct URLRequest {
    explicit URLRequest(std::string address = {}) : url(std::move(address)) {}

    std::string url;
    URLRequestMethod method = URLRequestMethod::get;
    // The body of a POST, sent as it is; a GET sends none.
    std::string data;
    std::string contentType = "application/x-www-form-urlencoded";
};

} // namespace platform::net
