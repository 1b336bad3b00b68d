#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/sort/SortFunctions.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::file::json {

// The keys that lead from a JSON document's root to a value. A key is text; on an array it is an
// index written in decimal. An enumeration value stands for two keys: its class's dotted name, then
// its own name.
class KeyPath {
public:
    using Keys = std::vector<std::string>;

    KeyPath(Keys keys, const Keys& extra = {});
    // One key: the text is not split at '.'.
    KeyPath(std::string key, const Keys& extra = {});
    KeyPath(const char* key, const Keys& extra = {});
    KeyPath(const KeyPath& path, const Keys& extra);
    template <tools::sort::NamedEnum E>
    requires(!std::is_convertible_v<const E&, std::string_view>) KeyPath(const E& value, const Keys& extra = {})
        : KeyPath(Keys{tools::container::classKey<E>().name(), std::string(value.name())}, extra) {}

    KeyPath(const KeyPath&) = default;
    KeyPath& operator=(const KeyPath&) = default;

    static KeyPath fromString(std::string key) { return KeyPath(std::move(key)); }
    static KeyPath fromArray(Keys keys) { return KeyPath(std::move(keys)); }
    template <tools::sort::NamedEnum E>
    static KeyPath fromEnum(const E& value, const Keys& extra = {}) {
        return KeyPath(value, extra);
    }

    // The keys joined with '.'.
    std::string toString() const;
    // A new path: these keys, then the other's.
    KeyPath concat(const KeyPath& other) const;

    Keys path;
};

} // namespace quorvent::standard::file::json
