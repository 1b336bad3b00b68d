#pragma once

#include <string>
#include <string_view>

namespace platform::ecma {

// String.prototype.toLowerCase: every letter to its Unicode lower case (not locale-dependent). Bytes that
// are not UTF-8 are kept as they are.
std::string toLowerCase(std::string_view text);

} // namespace platform::ecma
