#pragma once

#include "quorvent/standard/scripts/parser/ScriptGroupSon.h"

#include <map>
#include <optional>
#include <string>

namespace quorvent::standard::scripts::parser {

// One use of a node group: the node it is entered at and the outputs it keeps (none for an output the
// group does not define).
struct ScriptGroup {
    std::string rootId;
    std::map<std::string, std::optional<ScriptGroupSon>, std::less<>> contextedOutputs;
};

} // namespace quorvent::standard::scripts::parser
