/*
 * Divides as doubles, so the fraction is kept: 7 and 2 give 3.5.
 */
#include "quorvent/scripts/functionFloat/operators/FloatDivide.h"

namespace quorvent::scripts::functionFloat::operators {

double FloatDivide::compute(const double& a, const double& b) const {
    return a / b;
}

} // namespace quorvent::scripts::functionFloat::operators
