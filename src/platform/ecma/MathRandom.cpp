/*
 * Forwards to the current random source and keeps no state here.
 */
#include "platform/ecma/MathRandom.h"

#include "platform/Random.h"

namespace platform::ecma {

double mathRandom() {
    return Random::current().next();
}

} // namespace platform::ecma
