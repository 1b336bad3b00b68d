#pragma once

#include "quorvent/standard/file/json/KeyPath.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace quorvent::standard::file::json {

// One JSON document, read by key paths. Members keep their order in the text.
class JsonRepository {
public:
    using Json = nlohmann::ordered_json;

    // With throws, a missing key is reported as an error; otherwise it is silently no value.
    explicit JsonRepository(bool throws = false);
    virtual ~JsonRepository() = default;

    // Reads the document. A text the reader refuses is logged and leaves the previous document.
    bool load(std::string_view text);
    // The value at the end of the path (the root for an empty path), or null when a key is missing.
    const Json* _get(const KeyPath& path) const;
    // None until a document is loaded.
    const std::optional<Json>& GetRoot() const;

protected:
    bool _throws;
    std::optional<Json> _root;
};

} // namespace quorvent::standard::file::json
