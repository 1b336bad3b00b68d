/*
 * Defines the shared StoringType constants; they compare by address, so code must refer to these
 * objects, and each index stays unique.
 */
#include "quorvent/iso/model/storer/StoringType.h"

namespace quorvent::iso::model::storer {

const StoringType StoringType::frame(0, "frame");
const StoringType StoringType::angle(1, "angle");
const StoringType StoringType::anim(2, "anim");
const StoringType StoringType::spritesheet(3, "spritesheet");
const StoringType StoringType::speech(4, "speech");
const StoringType StoringType::other(5, "other");

} // namespace quorvent::iso::model::storer
