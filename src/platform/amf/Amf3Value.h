#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::amf {

// The values the object serialisation carries here: a String (UTF-8 text) or a ByteArray.
using Amf3Value = std::variant<std::string, std::vector<std::uint8_t>>;

} // namespace platform::amf
