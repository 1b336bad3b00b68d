/*
 * Takes the second operand from the first, so their order matters: 2 and 5 give -3.
 */
#include "quorvent/scripts/functionFloat/operators/FloatSubstract.h"

namespace quorvent::scripts::functionFloat::operators {

double FloatSubstract::compute(const double& a, const double& b) const {
    return a - b;
}

} // namespace quorvent::scripts::functionFloat::operators
