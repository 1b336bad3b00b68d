/*
 * Defines the three kinds; their indices must differ, because equality compares nothing else.
 */
#include "quorvent/standard/graph/core/GraphType.h"

namespace quorvent::standard::graph::core {

const GraphType GraphType::undefined(0, "undefined");
const GraphType GraphType::waypointGraph(1, "waypointGraph");
const GraphType GraphType::freeRoaming(2, "freeRoaming");

} // namespace quorvent::standard::graph::core
