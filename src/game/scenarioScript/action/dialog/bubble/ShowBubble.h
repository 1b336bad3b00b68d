#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::action::dialog::bubble {

// Shows one spoken line in a speech bubble over a scene entity; completes when the player has tapped it away.
class ShowBubble : public GameAction<quorvent::scripts::functionString::StringValue,
                                     quorvent::scripts::functionString::StringValue> {
public:
    ShowBubble();

    virtual void onDialogEnd();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::dialog::bubble
