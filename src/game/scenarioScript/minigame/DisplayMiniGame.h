#pragma once

#include "game/scenarioScript/WebPageAction.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"

namespace scenarioScript::minigame {

// Plays a mini-game (parameter 0) until its page closes, then sets parameter 1, when given, to whether the
// page reported success.
class DisplayMiniGame : public WebPageAction<MiniGameValue, quorvent::scripts::functionBool::BoolValue> {
public:
    DisplayMiniGame();

protected:
    void createView() override;
    void onViewClose(const web::SkerrowinWebView::Result& result);
};

} // namespace scenarioScript::minigame
