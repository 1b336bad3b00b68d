/*
 * Pairs sentences with speakers by index, drops the empty sentences and shows the rest as one
 * sequence on a single pop-up. buildSequence keeps two outcomes apart for executeSpecific: nullopt
 * after a reported fault, and an empty list when there is nothing to say. Without a pop-up the
 * action completes at once, otherwise when the pop-up calls onDialogEnd.
 */
#include "game/scenarioScript/action/dialog/bubble/ShowBubbleDialog.h"

#include "game/dialog/Replique.h"
#include "game/scenarioScript/action/dialog/DialogScript.h"
#include "game/ui/DialogPopUp.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace scenarioScript::action::dialog::bubble {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ShowBubbleDialog::ShowBubbleDialog() : GameAction("ShowBubbleDialog", {"m_entities", "m_sentences"}) {}

std::optional<::dialog::DialogSequence::Repliques> ShowBubbleDialog::buildSequence() const {
    ::dialog::DialogSequence::Repliques lines;
    const auto& sentences = *input<1>();
    // With the sentences "Hi", "", "Bye" and the speakers A and B, the result is "Hi" by A, then
    // "Bye" with an empty speaker: index 1 is skipped and index 2 lies past the speakers' end.
    for (std::size_t index = 0; index < sentences.size(); ++index) {
        const auto sentence =
            sentences[index] == nullptr ? std::nullopt : sentences[index]->getValue().toNullableText();
        // Comes before the speaker is looked at, so an empty speaker element beside an empty
        // sentence is no fault.
        if (!sentence || sentence->empty()) {
            continue;
        }
        const auto& speakers = input<0>();
        // Tested inside the loop, so a missing m_entities counts as a fault only once a sentence
        // needs a speaker.
        if (!speakers) {
            missingInput("m_entities");
            return std::nullopt;
        }
        std::string speaker;
        if (index < speakers->size()) {
            if ((*speakers)[index] == nullptr) {
                DialogScript::missingElement(*this, "m_entities", index);
                // One missing speaker gives up the whole conversation, with the lines already
                // gathered.
                return std::nullopt;
            }
            speaker = (*speakers)[index]->getValue().toText();
        }
        lines.push_back(std::make_shared<::dialog::Replique>(std::move(speaker), *sentence));
    }
    return lines;
}

void ShowBubbleDialog::executeSpecific() {
    // Only m_sentences is required here, since buildSequence judges m_entities itself.
    auto lines = inputsGiven<1>() ? buildSequence() : std::nullopt;
    if (!lines) {
        completed.dispatch();
        return;
    }
    if (lines->empty()) {
        Monitoring::log(Criticality::info, "There's no valid dialog to show, skipping dialog.", "bubble", "script");
        onDialogEnd();
        return;
    }
    auto* popUps = DialogScript::popUps(*this);
    if (popUps == nullptr) {
        completed.dispatch();
        return;
    }
    auto popUp =
        std::make_shared<ui::DialogPopUp>(std::make_shared<::dialog::DialogSequence>(
                                              std::make_shared<::dialog::DialogSequence::Repliques>(std::move(*lines))),
                                          DialogScript::whileAlive(*this, &ShowBubbleDialog::onDialogEnd));
    popUps->add(std::move(popUp), std::nullopt, true);
}

void ShowBubbleDialog::onDialogEnd() {
    completed.dispatch();
}

} // namespace scenarioScript::action::dialog::bubble
