#pragma once

#include "quorvent/scripts/ScriptValue.h"

#include <pugixml.hpp>

namespace quorvent::standard::scripts::parser {

// A script object made while a module is parsed and the element it was made from: the `GraphicNode` of
// an action or function, the `Object` of a value, or no element for a value of the project.
struct ScriptParseObject {
    quorvent::scripts::ScriptValue value;
    pugi::xml_node xml;
};

} // namespace quorvent::standard::scripts::parser
