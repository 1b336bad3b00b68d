#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// The scheme of an absolute address in lower case ("http" for "HTTP://host/"); empty when the address does
// not begin with one.
std::string urlScheme(std::string_view url);

} // namespace platform::net
