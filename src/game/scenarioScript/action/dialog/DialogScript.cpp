/*
 * Gives the dialog actions their common lookup of the pop-up stack and their common error line for
 * an empty array element. Neither function ends the action: the caller dispatches completed itself
 * after a null or a reported element, which is what both error texts announce.
 */
#include "game/scenarioScript/action/dialog/DialogScript.h"

#include "game/Application.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/actions/Action.h"

namespace scenarioScript::action::dialog {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

quorvent::gui::popUp::PopUpSystem* DialogScript::popUps(const quorvent::scripts::actions::Action& by) {
    // The application is tested before its engine is read, so a call made while either is absent
    // ends in the error line below.
    const auto* game = Application::global == nullptr ? nullptr : Application::global->skerrowinEngine.get();
    if (game == nullptr || game->popupSystem == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("Script action {} has no pop-up stack to show in, so it completes without effect",
                                   inQuotes(by.getLogName())),
                        "script", "popup");
        return nullptr;
    }
    // The pointer is borrowed from the engine; the dialog actions use it within one
    // executeSpecific and do not keep it.
    return game->popupSystem.get();
}

void DialogScript::missingElement(const quorvent::scripts::actions::Action& action, std::string_view input,
                                  std::size_t index) {
    Monitoring::log(Criticality::error,
                    formatText("Script action {} has nothing at index {} of its input {}, so it completes without "
                               "effect",
                               inQuotes(action.getLogName()), index, input),
                    "script");
}

} // namespace scenarioScript::action::dialog
