#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionString/StringValue.h"

#include <cstddef>

namespace scenarioScript::action::dialog {

// Asks the player a question on the choice pop-up and runs the action linked to the answer picked (by the
// same index); it completes when that action completes, or at once when the answer has none.
class ShowChoice : public GameAction<quorvent::scripts::functionString::StringValue,
                                     ArrayOf<quorvent::scripts::functionString::StringValue>,
                                     ArrayOf<quorvent::scripts::actions::Action>> {
public:
    ShowChoice();

    // The answer of that index was picked.
    virtual void choiceMade(std::size_t index);
    virtual void choiceActionEnded();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::dialog
