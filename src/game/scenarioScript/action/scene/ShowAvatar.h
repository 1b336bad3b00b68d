#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace scenarioScript::action::scene {

// Shows the avatar (true, also when the flag is absent) or hides it: the avatar and the camera's target
// join or leave the engine, and the camera follows the target or nothing. Completes at once.
class ShowAvatar : public GameAction<quorvent::scripts::functionBool::BoolFunction> {
public:
    ShowAvatar();

protected:
    void executeSpecific() override;

private:
    static void showAvatar();
    static void hideAvatar();
};

} // namespace scenarioScript::action::scene
