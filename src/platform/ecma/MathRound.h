#pragma once

namespace platform::ecma {

// The runtime's Math.round: the nearest integer, halves toward positive infinity (2.5 gives 3, -2.5
// gives -2). NaN, the infinities and values already integral come back unchanged; results of zero from
// negative values keep their sign.
double mathRound(double value);

} // namespace platform::ecma
