#pragma once

namespace platform::ecma {

// The runtime's Math.random: a number drawn uniformly from [0, 1), from the process-wide source
// (platform::Random), so that tests can fix the draws.
double mathRandom();

} // namespace platform::ecma
