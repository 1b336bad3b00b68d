#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// The address as it may be logged: the values of its query and fragment pairs and any user information
// before the host become "***", so tokens and codes carried in an address never reach a log line.
// "https://u:p@host/page?token=abc&mode#k=v" gives "https://***@host/page?token=***&mode#k=***".
std::string maskedAddress(std::string_view url);

} // namespace platform::net
