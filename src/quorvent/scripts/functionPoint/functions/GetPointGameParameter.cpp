/*
 * Turns the configuration entry fetched by readEntry into a point with ParamValue::toPoint. A
 * failed read and an entry that holds no point both end as null.
 */
#include "quorvent/scripts/functionPoint/functions/GetPointGameParameter.h"

#include "quorvent/standard/file/configuration/ParamValue.h"

#include <utility>

namespace quorvent::scripts::functionPoint::functions {

GetPointGameParameter::GetPointGameParameter(std::shared_ptr<functionString::StringFunction> name)
    : GameParameterFunction(std::move(name)) {}

ScriptValue GetPointGameParameter::specificGetValue() const {
    std::optional<std::string> entry;
    if (!readEntry(entry)) {
        return neutral();
    }
    const auto point = standard::file::configuration::ParamValue::toPoint(entry);
    // Each evaluation allocates its own point, so changing one result does not affect another.
    return point ? std::make_shared<tools::math::Point>(*point) : nullptr;
}

} // namespace quorvent::scripts::functionPoint::functions
