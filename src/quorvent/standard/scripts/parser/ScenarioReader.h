#pragma once

#include "quorvent/scripts/Fwd.h"
#include "quorvent/standard/scripts/components/Fwd.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::parser {

// Reads a scenario file into one project per top-level `Project` element. A file cut off or broken is
// logged with where it stops, and what was read before that is still used.
class ScenarioReader {
public:
    // Larger files are refused whole.
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    ScenarioReader() = delete;

    static std::vector<std::shared_ptr<components::ProjectScript>> read(
        std::string_view text, std::string_view fileName,
        quorvent::scripts::ScriptLogController* logController = nullptr);
};

} // namespace quorvent::standard::scripts::parser
