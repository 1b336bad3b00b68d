#include "game/util/LaunchingParam.h"

#include "game/Application.h"
#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/ui/DialogPopUp.h"
#include "platform/Clock.h"
#include "platform/desktop/InvokeEventReason.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/events/InvokeEvent.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace util {

using platform::desktop::NativeApplication;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::events::InvokeEvent;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

std::optional<std::string> decodePart(std::string_view part) {
    std::string spaced(part);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return platform::ecma::decodeURIComponent(spaced);
}

// Splits at every separator, keeping empty pieces.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace

LaunchingParam::~LaunchingParam() {
    if (auto* application = m_application.get()) {
        application->removeEventListener(InvokeEvent::INVOKE, {this, &LaunchingParam::onInvoke});
        application->removeEventListener(InvokeEvent::INVOKE, {this, &LaunchingParam::onOtherInvoke});
    }
}

void LaunchingParam::check(Callback callback) {
    m_paramCheckedCB = std::move(callback);
    checkMobileParam();
}

void LaunchingParam::checkMobileParam() {
    m_application = platform::events::WatchedPtr<NativeApplication>(NativeApplication::nativeApplication());
    if (m_application.get() == nullptr) {
        if (m_paramCheckedCB) {
            m_paramCheckedCB(std::nullopt);
        }
        return;
    }
    listen(&LaunchingParam::onInvoke);
}

void LaunchingParam::onInvoke(InvokeEvent& event) {
    stopListening(&LaunchingParam::onInvoke);
    Monitoring::log(Criticality::verbose,
                    formatText("first invoke, reason : {}, arguments : {}", event.reason(), joined(event)), "param",
                    "invoke");
    const auto params = event.arguments().empty() ? std::nullopt : paramsOf(event.arguments().front());
    if (m_paramCheckedCB) {
        m_paramCheckedCB(params);
    }
    m_firstInvokeStamp = timerSeconds();
    listen(&LaunchingParam::onOtherInvoke);
}

void LaunchingParam::onOtherInvoke(InvokeEvent& event) {
    Monitoring::log(Criticality::verbose, formatText("invoke, reason : {}, args : {}", event.reason(), joined(event)),
                    "param", "invoke");
    if (event.reason() == platform::desktop::InvokeEventReason::OPEN_URL &&
        timerSeconds() - m_firstInvokeStamp > relaunchDelay) {
        showRelaunchPopUp();
    }
}

LaunchingParam::Params LaunchingParam::checkParams(std::string_view query) {
    Params params;
    for (const std::string_view pair : split(query, '&')) {
        const auto parts = split(pair, '=');
        auto key = decodePart(parts[0]);
        auto value = parts.size() < 2 ? std::optional<std::string>("") : decodePart(parts[1]);
        if (!key || !value) {
            Monitoring::log(
                Criticality::warning,
                key ? formatText("The launch parameter {} is not correctly percent-encoded: left out", inQuotes(*key))
                    : "A launch parameter's name is not correctly percent-encoded: left out",
                "param", "invoke");
            continue;
        }
        params.insert_or_assign(std::move(*key), std::move(*value));
    }
    return params;
}

std::optional<LaunchingParam::Params> LaunchingParam::paramsOf(const std::string& argument) {
    if (argument.size() > maxArgumentBytes) {
        Monitoring::log(
            Criticality::warning,
            formatText("The launch address is longer than {} bytes: its parameters are ignored", maxArgumentBytes),
            "param", "invoke");
        return std::nullopt;
    }
    const auto question = argument.find('?');
    return checkParams(question == std::string::npos ? std::string_view(argument)
                                                     : std::string_view(argument).substr(question + 1));
}

std::string LaunchingParam::joined(const InvokeEvent& event) {
    std::string text;
    for (const std::string& argument : event.arguments()) {
        text += platform::net::maskedAddress(argument.substr(0, maxArgumentBytes)) + " | ";
    }
    return text;
}

double LaunchingParam::timerSeconds() {
    return platform::Clock::current().getTimer() / 1000.0;
}

void LaunchingParam::showRelaunchPopUp() {
    if (Application::global == nullptr || Application::global->skerrowinEngine == nullptr) {
        return;
    }
    // One is enough: a flood of launches must not stack pop-ups.
    if (const auto shown = m_relaunchPopUp.lock(); shown != nullptr && (shown->opening || shown->open)) {
        return;
    }
    auto lines = std::make_shared<dialog::DialogSequence::Repliques>();
    lines->push_back(std::make_shared<dialog::Replique>("", std::string(relaunchText)));
    auto popUp = std::make_shared<ui::DialogPopUp>(std::make_shared<dialog::DialogSequence>(std::move(lines)), nullptr);
    m_relaunchPopUp = popUp;
    Application::global->skerrowinEngine->popupSystem->add(popUp, std::nullopt, true);
}

void LaunchingParam::listen(void (LaunchingParam::*handler)(InvokeEvent&)) {
    if (auto* application = m_application.get()) {
        application->addEventListener(InvokeEvent::INVOKE, {this, handler});
    }
}

void LaunchingParam::stopListening(void (LaunchingParam::*handler)(InvokeEvent&)) {
    if (auto* application = m_application.get()) {
        application->removeEventListener(InvokeEvent::INVOKE, {this, handler});
    }
}

} // namespace util
