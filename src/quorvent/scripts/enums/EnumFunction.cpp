/*
 * Converts the member read through specificGetValue, with a fallback in each conversion for a null
 * value.
 */
#include "quorvent/scripts/enums/EnumFunction.h"

namespace quorvent::scripts::enums {

std::string EnumFunction::toString() const {
    // Held in a local so that the pointer from asEnum is not taken from a temporary.
    const ScriptValue value = specificGetValue();
    const EnumMember* member = value.asEnum();
    return member != nullptr ? member->tag() : "";
}

std::int32_t EnumFunction::toInt() const {
    const ScriptValue value = specificGetValue();
    const EnumMember* member = value.asEnum();
    return member != nullptr ? member->index() : -1;
}

double EnumFunction::toFloat() const {
    // No member gives -1 here too.
    return toInt();
}

bool EnumFunction::toBool() const {
    return !specificGetValue().isNull();
}

} // namespace quorvent::scripts::enums
