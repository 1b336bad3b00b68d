#pragma once

#include "game/dialog/DialogSequence.h"
#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"

#include <optional>

namespace scenarioScript::action::dialog::bubble {

// Shows a conversation, one spoken line at a time in a speech bubble over its speaker (the speaker of the
// same index as the sentence); completes when the player has tapped past the last line.
class ShowBubbleDialog : public GameAction<ArrayOf<quorvent::scripts::functionString::StringValue>,
                                           ArrayOf<quorvent::scripts::functionString::StringValue>> {
public:
    ShowBubbleDialog();

    virtual void onDialogEnd();
    // The lines of the non-empty sentences, each with the speaker of its index (none past the speakers'
    // end). None, after an error line, when the speaker of a line is missing from the scenario.
    [[nodiscard]] virtual std::optional<::dialog::DialogSequence::Repliques> buildSequence() const;

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::dialog::bubble
