#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// An address as error texts may show it: what it leads to, without the user and password it may carry
// and without its query and fragment, where callers put keys and tokens.
std::string addressForText(std::string_view url);

} // namespace platform::net
