/*
 * Declares the subtraction of two number functions: the operator base is set up with double
 * operands, and this class adds only the arithmetic.
 */
#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionFloat::operators {

// Number 1 − number 2.
class FloatSubstract : public BinaryOperator<FloatFunction, FloatFunction, double> {
protected:
    double compute(const double& a, const double& b) const override;
};

} // namespace quorvent::scripts::functionFloat::operators
