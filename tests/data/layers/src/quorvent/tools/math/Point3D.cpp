#include "quorvent/tools/math/Point3D.h"

#include "platform/Clock.h"
#include "quorvent/iso/scene/SceneParameters.h"

#include <cmath>
