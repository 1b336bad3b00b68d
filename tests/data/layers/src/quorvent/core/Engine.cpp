#include "Engine.h"

#include "quorvent/tools/math/Point3D.h"

#include <vector>
#include <quorvent/iso/render/RenderSystem.h>
