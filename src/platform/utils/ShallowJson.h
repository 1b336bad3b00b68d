#pragma once

#include "platform/ecma/FormatText.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::utils {

// Reads JSON text that came from outside. Deeper nesting is refused while reading, so nothing that later copies,
// writes or walks the value recursively can run out of stack.
class ShallowJson {
public:
    static constexpr int maxDepth = 512;

    // The value, or none with `error` saying why the text was refused.
    template <class Json, class Input>
    static std::optional<Json> parse(Input&& input, std::string& error) {
        const auto shallowEnough = [](int depth, typename Json::parse_event_t, Json&) {
            if (depth > maxDepth) {
                throw std::length_error(ecma::formatText("it nests deeper than {} levels", maxDepth));
            }
            return true;
        };
        try {
            return Json::parse(std::forward<Input>(input), shallowEnough);
        } catch (const std::exception& e) {
            error = e.what();
        }
        return std::nullopt;
    }
};

} // namespace platform::utils
