#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::ecma {

// Reads the code point starting at `pos` and moves `pos` past it. Returns none, leaving `pos` alone, for
// anything that is not well-formed UTF-8: truncated or overlong sequences, surrogates, values above U+10FFFF.
std::optional<char32_t> readCodePoint(std::string_view text, std::size_t& pos);

// The length of the UTF-8 sequence that `lead` begins (1 to 4), or 0 when it cannot begin one.
std::size_t utf8SequenceLength(unsigned char lead);

// The text's first `count` characters: cut before a character, never inside one; a byte that is not part of
// well-formed UTF-8 counts as one.
std::string_view firstCharacters(std::string_view text, std::size_t count);

} // namespace platform::ecma
