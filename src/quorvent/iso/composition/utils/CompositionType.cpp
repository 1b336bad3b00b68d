/*
 * Defines the three shared values; their indexes must stay distinct because equality compares
 * nothing else.
 */
#include "quorvent/iso/composition/utils/CompositionType.h"

namespace quorvent::iso::composition::utils {

const CompositionType CompositionType::simple(0, "simple");
const CompositionType CompositionType::map(1, "map");
const CompositionType CompositionType::layer(2, "layer");

} // namespace quorvent::iso::composition::utils
