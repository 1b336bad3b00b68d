#pragma once

#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::minigame {

// The address of one mini-game page.
class MiniGameValue : public quorvent::scripts::functionString::StringValue {};

} // namespace scenarioScript::minigame
