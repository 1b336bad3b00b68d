#pragma once

#include <string>
#include <vector>

namespace quorvent::standard::scripts::parser {

// Where one output of a node group leads: one object, or (sonId empty) several in array order.
struct ScriptGroupSon {
    std::string sonId;
    std::vector<std::string> arraySonsIds;
};

} // namespace quorvent::standard::scripts::parser
