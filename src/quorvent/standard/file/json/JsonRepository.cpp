/*
 * Keeps one parsed JSON document and walks it key by key to the value a path names. Loading comes
 * first: until it succeeds there is no root, and a path with keys finds nothing. The pointers
 * handed out lead into the stored document, so those taken before a successful load must not be
 * used after it.
 */
#include "quorvent/standard/file/json/JsonRepository.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/ShallowJson.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <charconv>
#include <string>

namespace quorvent::standard::file::json {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// The child named by the key: a field of an object, an element of an array by its decimal index.
const JsonRepository::Json* child(const JsonRepository::Json& node, const std::string& key) {
    if (node.is_object()) {
        const auto found = node.find(key);
        return found == node.end() ? nullptr : &*found;
    }
    if (node.is_array()) {
        std::size_t index = 0;
        const char* end = key.data() + key.size();
        const auto [stop, error] = std::from_chars(key.data(), end, index);
        // An index must be the whole key in plain decimal form: "0" and "12" pass, while "", "-1",
        // "1x", "01" and a number too large for size_t are refused.
        if (error != std::errc() || stop != end || key.empty() || (key.size() > 1 && key[0] == '0')) {
            return nullptr;
        }
        return index < node.size() ? &node[index] : nullptr;
    }
    return nullptr;
}

} // namespace

JsonRepository::JsonRepository(bool throws) : _throws(throws) {}

bool JsonRepository::load(std::string_view text) {
    std::string error;
    // Parsed into a local first, so that a failure leaves _root untouched.
    std::optional<Json> root = platform::utils::ShallowJson::parse<Json>(text, error);
    if (!root) {
        Monitoring::log(Criticality::error, formatText("JSON text can't be read : {}", error), "json");
        return false;
    }
    _root = std::move(root);
    return true;
}

const JsonRepository::Json* JsonRepository::_get(const KeyPath& path) const {
    const Json* node = _root ? &*_root : nullptr;
    for (const std::string& key : path.path) {
        // The walk stops at the first key that fails, and the message gives the full path. With an
        // empty path the loop does not run, so an unloaded document gives null without a log.
        node = node == nullptr ? nullptr : child(*node, key);
        if (node == nullptr) {
            if (_throws) {
                Monitoring::log(Criticality::error, formatText("JSON key \"{}\" not found", path.toString()), "json");
            }
            return nullptr;
        }
    }
    return node;
}

const std::optional<JsonRepository::Json>& JsonRepository::GetRoot() const {
    return _root;
}

} // namespace quorvent::standard::file::json
