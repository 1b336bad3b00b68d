/*
 * Adds two doubles with no rounding to an integer: 0.5 + 1 gives 1.5.
 */
#include "quorvent/scripts/functionFloat/operators/FloatAdd.h"

namespace quorvent::scripts::functionFloat::operators {

double FloatAdd::compute(const double& a, const double& b) const {
    return a + b;
}

} // namespace quorvent::scripts::functionFloat::operators
