#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace scenarioScript::action::scene {

// Fixes the camera's zoom: the factor becomes its zoom and both its zoom limits, so the player can no
// longer zoom away from it. A factor that is not above 0 is told and leaves the camera alone. Completes at
// once.
class SetCameraZoom : public GameAction<quorvent::scripts::functionFloat::FloatFunction> {
public:
    SetCameraZoom();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::scene
