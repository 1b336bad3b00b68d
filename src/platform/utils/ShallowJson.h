#pragma once

#include "platform/ecma/FormatText.h"
#include "platform/utils/JsonNesting.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace platform::utils {

// Reads JSON text that came from outside. Deeper nesting is refused before parsing, so nothing that later copies,
// writes or walks the value recursively can run out of stack. (The parser's own per-value callback would do the
// same but walks the enclosing container after every value, which is quadratic in a long array of objects.)
class ShallowJson {
public:
    static constexpr int maxDepth = 512;

    // The value, or none with `error` saying why the text was refused.
    template <class Json>
    static std::optional<Json> parse(std::string_view text, std::string& error) {
        if (jsonNesting(text, maxDepth) > maxDepth) {
            error = ecma::formatText("it nests deeper than {} levels", maxDepth);
            return std::nullopt;
        }
        try {
            return Json::parse(text);
        } catch (const std::exception& e) {
            error = e.what();
        }
        return std::nullopt;
    }
};

} // namespace platform::utils
