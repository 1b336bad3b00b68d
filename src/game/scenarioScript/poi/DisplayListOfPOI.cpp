/*
 * Shows the start page of a list, its points in order and its end page in one web view, going on
 * when a page is passed. createView picks the progression kept under the list's name,
 * showNextListElement shows the page where it stands, and onClose either shows that page again or
 * moves on through pass. Leaving by hand does not change the progression, so the list can be
 * resumed there.
 */
#include "game/scenarioScript/poi/DisplayListOfPOI.h"

#include "game/scenarioScript/PageSuccess.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/StringCase.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <optional>

namespace scenarioScript::poi {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

DisplayListOfPOI::DisplayListOfPOI()
    : WebPageAction("DisplayListOfPOI", {"m_list", "m_ignoreFail", "m_onManualClose"}) {}

// Looks the progression up by list name and adds one when none matches. The vector and
// m_currentListProg share the object, so progress outlasts a single showing, and lists of the same
// name share it.
std::shared_ptr<ListProgression> DisplayListOfPOI::getProgression() {
    const std::string& name = input<0>()->getExtName();
    for (const auto& progression : m_listProgressions) {
        if (progression->extName == name) {
            return progression;
        }
    }
    return m_listProgressions.emplace_back(std::make_shared<ListProgression>(name));
}

void DisplayListOfPOI::createView() {
    if (!inputsGiven<0>()) {
        onEnded();
        return;
    }
    m_currentListProg = getProgression();
    std::string failure;
    // The last callback ends the action without moving the progression.
    if (!makeView([this](const web::SkerrowinWebView::Result& result, const std::string&) { onClose(result); }, failure,
                  [this] { onEnded(); })) {
        Monitoring::log(Criticality::error,
                        formatText("Web view not supported on this platform yet : {}, skipping", inQuotes(failure)),
                        "webview");
        onEnded();
        return;
    }
    showNextListElement();
}

void DisplayListOfPOI::showNextListElement() {
    const ListOfPOIValue& list = *input<0>();
    const std::string name = inQuotes(list.getExtName());
    const std::size_t count = pointCount();
    // A reference and not a copy: pass changes this object, and the next turn of the loop must see
    // it.
    const ListProgression& progression = *m_currentListProg;
    // Loops only over pages without an address. For a fresh list of two points with no address at
    // all, four turns pass the start, points 0 and 1 and the end; the fourth pass returns true and
    // stops the loop.
    for (;;) {
        std::string address;
        std::string screen;
        if (!progression.startDone) {
            Monitoring::log(Criticality::debug, formatText("Showing start screen of ListOfPOI {}.", name), "webview");
            address = list.getStartUrl();
            screen = "start screen";
        } else if (static_cast<std::size_t>(progression.currentPoiIndex) < count) {
            Monitoring::log(Criticality::debug,
                            formatText("Showing POI screen n°{} of ListOfPOI {}.", progression.currentPoiIndex, name),
                            "webview");
            address = addressOf((*list.getList())[static_cast<std::size_t>(progression.currentPoiIndex)]);
            screen = formatText("POI screen n°{}", progression.currentPoiIndex);
        } else {
            Monitoring::log(Criticality::debug, formatText("Showing end screen of ListOfPOI {}.", name), "webview");
            address = list.getEndUrl();
            screen = "end screen";
        }
        if (!address.empty()) {
            m_webView->showUrl(address);
            // The next step comes from onClose, once this page closes.
            return;
        }
        // Never shown, it could never be passed.
        Monitoring::log(Criticality::warning,
                        formatText("The {} of ListOfPOI {} has no address: it counts as passed.", screen, name),
                        "webview");
        if (pass()) {
            return;
        }
    }
}

void DisplayListOfPOI::onClose(const web::SkerrowinWebView::Result& result) {
    const auto entry = result.find("success");
    const std::optional<std::string> success =
        entry != result.end() ? std::optional<std::string>(platform::ecma::toLowerCase(entry->second)) : std::nullopt;
    // Tested before the ignore-fail input, so that closing by hand never counts as passing a page.
    // The text is already in lower case, so "ManualClose" matches too, and an absent entry does
    // not match.
    if (success == "manualclose") {
        Monitoring::log(Criticality::debug,
                        "User manually closed LBG : calls OnManualClose action then quits current ListOfPOI, it can be "
                        "resumed later.",
                        "webview");
        if (const auto& onManualClose = input<2>()) {
            // Subscribed before execute, as the action may complete inside that call and its end
            // would be missed.
            onManualClose->completed.addOnce([this] { onEnded(); });
            onManualClose->execute();
        } else {
            onEnded();
        }
        return;
    }
    // When failures are ignored, an absent or failed success entry also leads to pass below.
    if (input<1>() && input<1>()->toBool()) {
        Monitoring::log(Criticality::debug, "success parameter is ignored.", "webview");
    } else if (!success) {
        Monitoring::log(Criticality::warning, "success parameter not returned by webpage, considered as failed.",
                        "webview");
        // The progression has not moved, so this shows the same page again.
        showNextListElement();
        return;
    } else {
        Monitoring::log(Criticality::debug, formatText("success parameter is returned by webpage : {}", *success),
                        "webview");
        if (!PageSuccess::isSuccess(*success)) {
            showNextListElement();
            return;
        }
    }
    // True means that pass has already ended the action, so nothing more may be shown.
    if (!pass()) {
        showNextListElement();
    }
}

std::size_t DisplayListOfPOI::pointCount() const {
    const auto& points = input<0>()->getList();
    // A missing array counts as no points, so the end page follows the start page.
    return points ? points->size() : 0;
}

bool DisplayListOfPOI::pass() {
    advanceListProgression();
    if (!m_currentListProg->endDone) {
        return false;
    }
    // Reset before onEnded: a listener may show the same list again, and getProgression would give
    // it this very object.
    m_currentListProg->reset();
    onEnded();
    return true;
}

// Moves exactly one step. With two points, the first call marks the start as done, the next two
// take the index from 0 to 2, and the fourth, as 2 is not below 2, marks the end as done.
void DisplayListOfPOI::advanceListProgression() {
    ListProgression& progression = *m_currentListProg;
    if (!progression.startDone) {
        progression.startDone = true;
    } else if (static_cast<std::size_t>(progression.currentPoiIndex) < pointCount()) {
        ++progression.currentPoiIndex;
    } else {
        progression.endDone = true;
    }
}

void DisplayListOfPOI::onEnded() {
    // createView can end for lack of a list before any progression was picked, and then there is
    // no name to log.
    if (m_currentListProg) {
        Monitoring::log(Criticality::debug,
                        formatText("DisplayListOfPOI for {} is over.", inQuotes(m_currentListProg->extName)),
                        "webview");
    }
    WebPageAction::onEnded();
}

} // namespace scenarioScript::poi
