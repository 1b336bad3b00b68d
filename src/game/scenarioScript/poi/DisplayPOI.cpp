/*
 * Opens the page of one point in a web view and reports its success when it closes. createView
 * checks the point, makes the view, then builds the address and the page parameters; onViewClose,
 * called back by the view, passes the result on for the output and ends the action. Without a
 * point or a view the action ends at once.
 */
#include "game/scenarioScript/poi/DisplayPOI.h"

#include "game/scenarioScript/PageSuccess.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <string>

namespace scenarioScript::poi {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

DisplayPOI::DisplayPOI() : WebPageAction("DisplayPOI", {"m_poi", "m_stage", "m_outSuccess"}) {}

void DisplayPOI::createView() {
    if (!inputsGiven<0>()) {
        onEnded();
        return;
    }
    std::string failure;
    if (!makeView([this](const web::SkerrowinWebView::Result& result, const std::string&) { onViewClose(result); },
                  failure)) {
        Monitoring::log(Criticality::error, "Web view not supported on this platform yet, skipping", "webview");
        onEnded();
        return;
    }
    const std::string address = addressOf(input<0>()->getValue());
    web::WebView::Parameters parameters;
    // The stage is optional: without one the map stays empty and the page is still shown. A stage
    // of 3 is sent as the text "3".
    if (const auto& stage = input<1>()) {
        parameters["stage"] = platform::ecma::numberToString(stage->toInt());
    }
    Monitoring::log(Criticality::info, formatText("Showing POI, url : {}", platform::net::maskedAddress(address)),
                    "webview");
    m_webView->showUrl(address, std::move(parameters));
}

void DisplayPOI::onViewClose(const web::SkerrowinWebView::Result& result) {
    PageSuccess::read(result, input<2>().get(), "POI returned ",
                      "success parameter not returned by POI, considered as failed.");
    onEnded();
}

} // namespace scenarioScript::poi
