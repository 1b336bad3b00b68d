/*
 * Checks the inputs, builds a pop-up with one choice per answer, hands it to the stack and returns
 * without completing. The pop-up later calls choiceMade with the picked index, which selects the
 * linked action, and that action's own completion ends this one through choiceActionEnded. Where
 * no pop-up can be opened, completed is dispatched at once.
 */
#include "game/scenarioScript/action/dialog/ShowChoice.h"

#include "game/scenarioScript/action/dialog/DialogScript.h"
#include "game/ui/DialogBubbleChoicePopup.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace scenarioScript::action::dialog {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ShowChoice::ShowChoice() : GameAction("ShowChoice", {"m_title", "m_choices", "m_choiceCb"}) {}

void ShowChoice::executeSpecific() {
    // The stack is not looked up when an input is missing, and the dereferences of the title and
    // the answers below rely on this check.
    auto* popUps = inputsGiven() ? DialogScript::popUps(*this) : nullptr;
    if (popUps == nullptr) {
        completed.dispatch();
        return;
    }
    const auto& answers = *input<1>();
    // The whole list is checked before the pop-up is built, so a single empty answer means that
    // nothing is shown.
    for (std::size_t index = 0; index < answers.size(); ++index) {
        if (answers[index] == nullptr) {
            DialogScript::missingElement(*this, "m_choices", index);
            completed.dispatch();
            return;
        }
    }
    auto popUp = std::make_shared<ui::DialogBubbleChoicePopup>(input<0>()->getValue().toNullableText());
    for (std::size_t index = 0; index < answers.size(); ++index) {
        // The index must be exactly a std::size_t: whileAlive deduces its argument types from both
        // the method and the values, so an int here would not compile.
        popUp->addChoice(answers[index]->getValue().toText(),
                         DialogScript::whileAlive(*this, &ShowChoice::choiceMade, index));
    }
    popUps->add(std::move(popUp), std::nullopt, true);
}

void ShowChoice::choiceMade(std::size_t index) {
    // The linked list may be shorter than the answers: with three answers and two actions, picking
    // index 2 gives null and leads to the warning below.
    const auto& linked = input<2>();
    const auto next = linked && index < linked->size() ? (*linked)[index] : nullptr;
    if (next != nullptr) {
        // Before it runs: an action that completes at once ends the choice too.
        next->completed.addOnce(this, &ShowChoice::choiceActionEnded);
        next->execute();
        return;
    }
    const auto& answers = input<1>();
    const auto answer = answers && index < answers->size() ? (*answers)[index] : nullptr;
    Monitoring::log(Criticality::warning,
                    formatText("There's no action linked to choice {}. Choice is ended.",
                               inQuotes(answer == nullptr ? std::string() : answer->getValue().toText())),
                    "script", "bubble", "choice");
    completed.dispatch();
}

void ShowChoice::choiceActionEnded() {
    completed.dispatch();
}

} // namespace scenarioScript::action::dialog
