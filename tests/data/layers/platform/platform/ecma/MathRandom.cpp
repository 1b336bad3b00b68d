#include "platform/ecma/MathRandom.h"

#include "platform/Random.h"
