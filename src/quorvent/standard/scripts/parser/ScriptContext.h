#pragma once

#include <string>

namespace quorvent::standard::scripts::parser {

// A use of a node group entered while wiring, and the object it was entered through.
struct ScriptContext {
    std::string groupId;
    std::string entryId;
};

} // namespace quorvent::standard::scripts::parser
