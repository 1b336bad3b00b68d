#pragma once

#include "quorvent/standard/file/json/JsonRepository.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvent::standard::file::json {

// A JSON repository with typed readings. A missing key is logged as an error and reads as none, and so
// does a Boolean it cannot read: the caller falls back to its default.
class DataRepository : public JsonRepository {
public:
    DataRepository();

    const Json* get(const KeyPath& key, const KeyPath::Keys& extra = {}) const;
    // The descriptive text of the value.
    std::optional<std::string> getString(const KeyPath& key, const KeyPath::Keys& extra = {}) const;
    // The runtime's integer reading of the value's text, wrapped to 32 bits; 0 without digits.
    std::optional<std::int32_t> getInt(const KeyPath& key, const KeyPath::Keys& extra = {}) const;
    // The runtime's floating-point reading of the value's text; NaN without a number.
    std::optional<double> getFloat(const KeyPath& key, const KeyPath::Keys& extra = {}) const;
    // "1" and "true" are true, "0" and "false" false; anything else is logged.
    std::optional<bool> getBool(const KeyPath& key, const KeyPath::Keys& extra = {}) const;
};

} // namespace quorvent::standard::file::json
