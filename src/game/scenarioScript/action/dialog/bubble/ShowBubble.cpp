/*
 * Turns the two inputs into a sequence of a single line, puts its pop-up on the stack and returns
 * without completing; onDialogEnd completes the action when the pop-up calls back. Without its
 * inputs or the stack, the action completes at once and shows nothing.
 */
#include "game/scenarioScript/action/dialog/bubble/ShowBubble.h"

#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/scenarioScript/action/dialog/DialogScript.h"
#include "game/ui/DialogPopUp.h"
#include "quorvent/gui/popUp/PopUpSystem.h"

#include <memory>
#include <optional>
#include <utility>

namespace scenarioScript::action::dialog::bubble {

ShowBubble::ShowBubble() : GameAction("ShowBubble", {"m_entity", "m_sentence"}) {}

void ShowBubble::executeSpecific() {
    auto* popUps = inputsGiven() ? DialogScript::popUps(*this) : nullptr;
    if (popUps == nullptr) {
        completed.dispatch();
        return;
    }
    auto lines = std::make_shared<::dialog::DialogSequence::Repliques>();
    // The speaker comes first, then the sentence; both are texts, so the compiler would not notice
    // a swap.
    lines->push_back(
        std::make_shared<::dialog::Replique>(input<0>()->getValue().toText(), input<1>()->getValue().toText()));
    auto popUp = std::make_shared<ui::DialogPopUp>(std::make_shared<::dialog::DialogSequence>(std::move(lines)),
                                                   DialogScript::whileAlive(*this, &ShowBubble::onDialogEnd));
    popUps->add(std::move(popUp), std::nullopt, true);
}

void ShowBubble::onDialogEnd() {
    completed.dispatch();
}

} // namespace scenarioScript::action::dialog::bubble
