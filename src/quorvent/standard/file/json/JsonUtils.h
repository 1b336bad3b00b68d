#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/sort/SortFunctions.h"

#include <string>
#include <vector>

namespace quorvent::standard::file::json {

class JsonUtils {
public:
    JsonUtils() = delete;

    // Appends the enumeration's dotted class name, then the value's name.
    template <tools::sort::NamedEnum E>
    static void getEnumKey(const E& value, std::vector<std::string>& keys) {
        keys.push_back(tools::container::classKey<E>().name());
        keys.emplace_back(value.name());
    }
};

} // namespace quorvent::standard::file::json
