/*
 * Adds the second input's point to a copy of the first and returns the sum as a new shared point.
 */
#include "quorvent/scripts/functionPoint/functions/PointTranslate.h"

#include <memory>

namespace quorvent::scripts::functionPoint::functions {

PointTranslate::PointTranslate() : BinaryFunction("m_point", "m_translation") {}

ScriptValue PointTranslate::specificGetValue() const {
    // Both input pointers are dereferenced below, so this check must come first.
    if (!inputsSet()) {
        return neutral();
    }
    const auto point = m_input1->getValue().asPoint();
    const auto offset = m_input2->getValue().asPoint();
    if (!point || !offset) {
        return nullptr;
    }
    // For example, (1, 2) moved by (3, 4) gives (4, 6).
    return std::make_shared<tools::math::Point>(point->clone().add(*offset));
}

} // namespace quorvent::scripts::functionPoint::functions
