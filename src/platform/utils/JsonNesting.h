#pragma once

#include <string_view>

namespace platform::utils {

// How deep arrays and objects nest in a JSON text (0 for a scalar), counted without parsing: brackets inside
// strings do not count. Stops counting once past the limit, so a reader can refuse deep text before parsing.
int jsonNesting(std::string_view text, int limit);

} // namespace platform::utils
