#pragma once

#include "game/scenarioScript/GameAction.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"

namespace scenarioScript::mixed {

// Copies the address of the mini-game a mixed value holds into a mini-game value. Without a mini-game, or
// with an empty or absent address, the output stays as it is, with a warning.
class ConvertToMiniGame : public GameAction<ListOrGameValue, minigame::MiniGameValue> {
public:
    ConvertToMiniGame();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::mixed
