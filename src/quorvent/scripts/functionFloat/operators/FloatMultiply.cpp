/*
 * Multiplies two doubles and keeps the fraction of the product: 0.5 * 3 gives 1.5.
 */
#include "quorvent/scripts/functionFloat/operators/FloatMultiply.h"

namespace quorvent::scripts::functionFloat::operators {

double FloatMultiply::compute(const double& a, const double& b) const {
    return a * b;
}

} // namespace quorvent::scripts::functionFloat::operators
