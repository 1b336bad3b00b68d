#pragma once

#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::poi {

// The address of one point-of-interest page.
class POIValue : public quorvent::scripts::functionString::StringValue {};

} // namespace scenarioScript::poi
