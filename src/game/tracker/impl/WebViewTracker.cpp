/*
 * Runs tracker calls as JavaScript in a web view and turns the page's navigation attempts back
 * into callbacks. A configured address is checked first; then the view gets its listeners and
 * starts loading. Outgoing calls become script addresses loaded into the same view, while answers
 * arrive as location changes that are cancelled, parsed and handed on by kind. One flag tells the
 * first completed load, which signals ready, from later ones, which signal reopened.
 */
#include "game/tracker/impl/WebViewTracker.h"

#include "game/tracker/impl/TrackerAnswer.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/geom/Rectangle.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <utility>

namespace tracker::impl {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::events::ErrorEvent;
using platform::events::Event;
using platform::events::LocationChangeEvent;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::file::configuration::Parameters;

std::unique_ptr<WebViewTracker> WebViewTracker::create(std::string& failure, platform::MainLoop& loop) {
    if (!platform::media::StageWebView::isSupported()) {
        failure = notSupported;
        return nullptr;
    }
    const Parameters* parameters = Parameters::global();
    const auto address = parameters != nullptr ? parameters->getValue("mobile-tracker-url") : std::nullopt;
    // A missing parameter set, a missing key and an empty value all end in the same failure text.
    if (!address || address->empty()) {
        failure = noPageAddress;
        return nullptr;
    }
    const auto page = platform::net::AddressPolicy::judge(platform::net::AddressUse::trackerPage, *address);
    if (page.refusal) {
        failure =
            formatText("The configuration's \"mobile-tracker-url\" {} is refused ({}) ! Game will not be tracked.",
                       inQuotes(platform::net::maskedAddress(*address)), *page.refusal);
        return nullptr;
    }
    return std::make_unique<WebViewTracker>(page.address, loop);
}

WebViewTracker::WebViewTracker(const std::string& pageAddress, platform::MainLoop& loop)
    : m_view(std::make_unique<platform::media::StageWebView>(loop)) {
    m_view->setStage(platform::display::Stage::current());
    m_view->setViewPort(platform::geom::Rectangle(0, 0, 0, 0));
    // The listeners go on before loadURL starts the page, so that no event of the first load can
    // be missed.
    m_view->addEventListener(LocationChangeEvent::LOCATION_CHANGING, {this, &WebViewTracker::onTrackerMessage});
    m_view->addEventListener(Event::COMPLETE, {this, &WebViewTracker::onViewLoaded});
    m_view->addEventListener(ErrorEvent::ERROR, {this, &WebViewTracker::onViewFailed});
    Monitoring::log(Criticality::info,
                    formatText("Loading the tracker page {}.", inQuotes(platform::net::maskedAddress(pageAddress))),
                    "tracker");
    m_view->loadURL(pageAddress);
}

WebViewTracker::~WebViewTracker() = default;

std::string WebViewTracker::prepareParam(std::string_view text) {
    return platform::ecma::jsStringLiteral(text);
}

// Builds one script address from the function name and up to three arguments. Each argument is
// looked at only when the one before it is present, so a missing first drops the second and third
// too. With f and two texts the result is javascript:f(A, B), where A and B are the literals from
// prepareParam; with none it is javascript:f().
void WebViewTracker::call(std::string_view function, std::optional<std::string_view> first,
                          std::optional<std::string_view> second, std::optional<std::string_view> third) {
    std::string code = "javascript:";
    code += function;
    code += '(';
    if (first) {
        code += prepareParam(*first);
        if (second) {
            code += ", ";
            code += prepareParam(*second);
            if (third) {
                code += ", ";
                code += prepareParam(*third);
            }
        }
    }
    code += ')';
    m_view->loadURL(code);
}

// The page's own navigations are all held back: a later document is the page opened again.
void WebViewTracker::onViewLoaded(Event&) {
    // The exchange sets the flag and yields its old value in one step, so the flag is already true
    // while the listeners of ready run.
    if (!std::exchange(m_loaded, true)) {
        ready.dispatch(true);
        return;
    }
    Monitoring::log(Criticality::warning, "The tracker page was opened again: it starts anew.", "tracker");
    reopened.dispatch();
}

void WebViewTracker::onViewFailed(ErrorEvent& event) {
    // A failure is only logged: m_loaded keeps its value, so a first load that completes
    // afterwards still signals ready.
    Monitoring::log(Criticality::warning, formatText("The tracker page failed: {}.", event.text()), "tracker");
}

void WebViewTracker::onTrackerMessage(LocationChangeEvent& event) {
    // Cancelled before the address is even read, so an address that turns out not to be an answer
    // cannot take the page away either.
    event.preventDefault();
    std::string problem;
    const auto answer = TrackerAnswer::read(event.location(), problem);
    // The problem text and the answer are independent. A problem with an answer still reaches the
    // callback below; a problem without one ends at the log.
    if (!problem.empty()) {
        // Only what was wrong: the address may carry what the player is known by.
        Monitoring::log(Criticality::warning,
                        answer ? formatText("A tracker page answer is taken without its data: {}.", problem)
                               : formatText("A tracker page answer was refused: {}.", problem),
                        "tracker");
    }
    if (!answer) {
        return;
    }
    switch (answer->kind) {
        case TrackerAnswer::Kind::login:
            loginCallback(answer->data, answer->success);
            break;
        case TrackerAnswer::Kind::start:
            startCallback(answer->data, answer->success);
            break;
        case TrackerAnswer::Kind::flush:
            flushCallback(answer->data, answer->success);
            break;
    }
}

} // namespace tracker::impl
