/*
 * Builds key paths and writes them as dotted text; the other constructors here all delegate to the
 * one that takes a key list and appends the extra keys.
 */
#include "quorvent/standard/file/json/KeyPath.h"

#include <utility>

namespace quorvent::standard::file::json {

KeyPath::KeyPath(Keys keys, const Keys& extra) : path(std::move(keys)) {
    path.insert(path.end(), extra.begin(), extra.end());
}

KeyPath::KeyPath(std::string key, const Keys& extra) : KeyPath(Keys{std::move(key)}, extra) {}

KeyPath::KeyPath(const char* key, const Keys& extra) : KeyPath(std::string(key), extra) {}

KeyPath::KeyPath(const KeyPath& other, const Keys& extra) : KeyPath(other.path, extra) {}

// The keys "a", "0", "b" give "a.0.b" and an empty path gives "". A '.' inside a key is not
// escaped.
std::string KeyPath::toString() const {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += path[i];
    }
    return text;
}

KeyPath KeyPath::concat(const KeyPath& other) const {
    return KeyPath(path, other.path);
}

} // namespace quorvent::standard::file::json
