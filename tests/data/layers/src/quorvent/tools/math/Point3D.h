/*
 * Forward-declares the scene parameters, so this header includes nothing from the scene package.
 */
#pragma once

#include "quorvent/tools/math/Point.h"

namespace quorvent::iso::scene {
class SceneParameters;
}
