/*
 * Opens the address of a mini-game in a web view and waits for the page to close. createView
 * starts the view, and onViewClose, its callback, reads the result into the optional output and
 * ends the action. A missing input or a view that cannot be made leads straight to onEnded and
 * leaves the output alone.
 */
#include "game/scenarioScript/minigame/DisplayMiniGame.h"

#include "game/scenarioScript/PageSuccess.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <string>

namespace scenarioScript::minigame {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

DisplayMiniGame::DisplayMiniGame() : WebPageAction("DisplayMiniGame", {"m_miniGame", "m_outSuccess"}) {}

void DisplayMiniGame::createView() {
    if (!inputsGiven<0>()) {
        onEnded();
        return;
    }
    std::string failure;
    // m_webView may be used only after this succeeds; otherwise failure goes into the log line.
    if (!makeView([this](const web::SkerrowinWebView::Result& result, const std::string&) { onViewClose(result); },
                  failure)) {
        Monitoring::log(Criticality::error,
                        platform::ecma::formatText("Web view not supported on this platform yet : {}, skipping",
                                                   platform::ecma::inQuotes(failure)),
                        "webview");
        onEnded();
        return;
    }
    m_webView->showUrl(addressOf(input<0>()->getValue()));
}

void DisplayMiniGame::onViewClose(const web::SkerrowinWebView::Result& result) {
    // The output is set before onEnded, so that whatever follows the action finds the new value.
    if (input<1>()) {
        PageSuccess::read(result, input<1>().get(), "MiniGame returned ",
                          "success parameter not returned by MiniGame, considered as failed.");
    }
    onEnded();
}

} // namespace scenarioScript::minigame
