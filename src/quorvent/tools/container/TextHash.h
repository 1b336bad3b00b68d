#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvent::tools::container {

// Hashes texts of any kind alike, so that a map keyed by std::string is searched with a string_view or a
// literal without making a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// FNV-1a over the text, going on from `hash` (so that several texts hash as one). Ids and keys are short: hashed
// in place this costs less than the library's call. Fold the result with foldedHash for a table's index.
constexpr std::uint64_t fnvStart = 14695981039346656037ULL;
constexpr std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = fnvStart) {
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}
inline std::size_t foldedHash(std::uint64_t hash) {
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// An unordered map keyed by text that is searched without making a string.
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

} // namespace quorvent::tools::container
