#pragma once

#include "quorvent/scripts/Fwd.h"
#include "quorvent/standard/scripts/components/Fwd.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::parser {

// Reads a scenario file into one project per top-level `Project` element. A file too large is refused whole; one
// not well-formed is logged with the line and column where it breaks, and what was read before that is still
// used.
class ScenarioReader {
public:
    // Larger files are refused whole.
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    ScenarioReader() = delete;

    // The projects. What is wrong with the file (logged) is also said in `problem` when given, so that a caller
    // for whom only a whole file will do can say why it stops.
    static std::vector<std::shared_ptr<components::ProjectScript>> read(
        std::string_view text, std::string_view fileName,
        quorvent::scripts::ScriptLogController* logController = nullptr, std::string* problem = nullptr);
};

} // namespace quorvent::standard::scripts::parser
