#pragma once

namespace platform::ecma {

// The runtime's Math.random: a number drawn uniformly from [0, 1).
double mathRandom();

} // namespace platform::ecma
