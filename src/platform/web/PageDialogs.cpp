#include "platform/web/PageDialogs.h"

#include "platform/Clock.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/DevToolsMessage.h"

namespace platform::web {

using Dialog = WebViewClient::Dialog;
using ecma::formatText;

namespace {

std::string_view nameOf(Dialog::Type type) {
    switch (type) {
        case Dialog::Type::confirm:
            return "a question";
        case Dialog::Type::prompt:
            return "a prompt";
        case Dialog::Type::leave:
            return "to stay when it is left";
        default:
            return "an alert";
    }
}

} // namespace

Dialog PageDialogs::read(const nlohmann::json& params) {
    const std::string type = DevToolsMessage::textOf(params, "type");
    Dialog dialog;
    dialog.type = type == "confirm"        ? Dialog::Type::confirm
                  : type == "prompt"       ? Dialog::Type::prompt
                  : type == "beforeunload" ? Dialog::Type::leave
                                           : Dialog::Type::alert;
    dialog.message = DevToolsMessage::textOf(params, "message");
    dialog.defaultText = DevToolsMessage::textOf(params, "defaultPrompt");
    return dialog;
}

void PageDialogs::open(const nlohmann::json& params, bool shown, std::string_view page) {
    const Dialog dialog = read(params);
    const bool flooded = flooding(page);
    if (shown && !flooded) {
        m_waiting = true;
        m_client.dialogOpened(dialog);
        return;
    }
    if (!shown) {
        m_log.setPage(page);
        m_log.refused(formatText("the page {} asked for {} while it was not shown, which was answered unseen",
                                 ecma::inQuotes(net::maskedAddress(page)), nameOf(dialog.type)));
    }
    // What nobody saw is what nobody chose: only leaving goes ahead, as the page would go all the same.
    m_reply(dialog.type == Dialog::Type::alert || dialog.type == Dialog::Type::leave, "");
}

void PageDialogs::answer(bool accepted, const std::string& text) {
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    m_reply(accepted, text);
}

void PageDialogs::closed() {
    if (m_waiting) {
        m_waiting = false;
        m_client.dialogClosed();
    }
}

bool PageDialogs::flooding(std::string_view page) {
    const std::int32_t now = Clock::current().getTimer();
    const bool flooded = m_asked.size() == burstShown && now - m_asked.front() < burstSpanMs;
    m_asked.push_back(now);
    if (m_asked.size() > burstShown) {
        m_asked.pop_front();
    }
    if (flooded && !m_flooded) {
        m_log.setPage(page);
        m_log.refused(formatText(
            "the page {} asked for more than {} dialogs in {} s: those that follow are answered unseen until it asks "
            "for fewer",
            ecma::inQuotes(net::maskedAddress(page)), burstShown, burstSpanMs / 1000));
    }
    m_flooded = flooded;
    return flooded;
}

} // namespace platform::web
