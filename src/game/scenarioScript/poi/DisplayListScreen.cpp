/*
 * Shows one page of a list, the start or the end one as m_screen says, and turns its result into a
 * success flag. createView either opens the page, leaving the action running until the view's
 * callback reaches onViewClose, or calls onEnded itself when the list, the address or the view is
 * missing. The output is handed on for writing only in onViewClose, so a skipped page leaves it as
 * it was.
 */
#include "game/scenarioScript/poi/DisplayListScreen.h"

#include "game/scenarioScript/PageSuccess.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace scenarioScript::poi {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

DisplayListScreen::DisplayListScreen(std::string shortName, Screen screen)
    : WebPageAction(std::move(shortName), {"m_poiList", "m_outSuccess"}), m_screen(screen) {}

void DisplayListScreen::createView() {
    // Only the list is required here. The output is not checked, and onViewClose passes it on as a
    // raw pointer without dereferencing it.
    if (!inputsGiven<0>()) {
        onEnded();
        return;
    }
    const ListOfPOIValue& list = *input<0>();
    const bool start = m_screen == Screen::start;
    const std::string& address = start ? list.getStartUrl() : list.getEndUrl();
    const char* screen = start ? "start" : "end";
    if (address.empty()) {
        Monitoring::log(Criticality::warning,
                        formatText("ListOfPOI doesn't have a defined {} screen, skipping.", screen), "webview");
        onEnded();
        return;
    }
    Monitoring::log(Criticality::info,
                    formatText("Showing {} screen of ListOfPOI {} => url : {}", screen, inQuotes(list.getExtName()),
                               platform::net::maskedAddress(address)),
                    "webview");
    std::string failure;
    if (!makeView([this](const web::SkerrowinWebView::Result& result, const std::string&) { onViewClose(result); },
                  failure)) {
        Monitoring::log(Criticality::error, "Web view not supported on this platform yet, skipping", "webview");
        onEnded();
        return;
    }
    // m_webView is used only after makeView has returned true.
    m_webView->showUrl(address);
}

void DisplayListScreen::onViewClose(const web::SkerrowinWebView::Result& result) {
    const bool start = m_screen == Screen::start;
    PageSuccess::read(result, input<1>().get(), start ? "Start screen returned " : "End screen returned ",
                      start ? "success parameter not returned by start screen, considered as failed"
                            : "success parameter not returned by end screen, considered as failed.");
    onEnded();
}

} // namespace scenarioScript::poi
