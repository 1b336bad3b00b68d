#pragma once

#include "quorvent/standard/scripts/parser/ScriptGroupSon.h"

#include <map>
#include <optional>
#include <string>

namespace quorvent::standard::scripts::parser {

// One use of a node group: the node it is entered at, the outputs it keeps (none for an output the group
// does not define) and its own nodes, by the id of the group's node each stands for.
struct ScriptGroup {
    std::string rootId;
    std::map<std::string, std::optional<ScriptGroupSon>, std::less<>> contextedOutputs;
    std::map<std::string, std::string, std::less<>> nodes;
};

} // namespace quorvent::standard::scripts::parser
