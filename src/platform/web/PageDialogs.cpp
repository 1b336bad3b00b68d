/*
 * Turns what the browser tells of a dialog into a Dialog, then either hands it to the client and
 * waits or replies at once. While m_waiting is set the client has a dialog open; answer and closed
 * both clear it, so only the first of them to come has an effect. The times in m_asked decide when
 * a page asks too often.
 */
#include "platform/web/PageDialogs.h"

#include "platform/Clock.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/PrintableText.h"
#include "platform/ecma/Utf8.h"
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

// The field `key` of the dialog's text, cut to PageDialogs::maxTextCharacters; a field that is there but no
// text is empty.
std::string textField(const nlohmann::json& params, std::string_view key, std::vector<std::string>& faults) {
    const auto field = params.is_object() ? params.find(key) : params.end();
    if (!params.is_object() || field == params.end()) {
        return {};
    }
    if (!field->is_string()) {
        faults.push_back(formatText("its {} is no text", key));
        return {};
    }
    const auto& text = field->get_ref<const std::string&>();
    // The cut counts characters and the sizes are bytes, but `kept` is shorter than `text` exactly
    // when something was cut.
    const std::string_view kept = ecma::firstCharacters(text, PageDialogs::maxTextCharacters);
    if (kept.size() < text.size()) {
        faults.push_back(formatText("its {} of {} bytes is cut after {} characters", key, text.size(),
                                    PageDialogs::maxTextCharacters));
    }
    return std::string(kept);
}

} // namespace

Dialog PageDialogs::read(const nlohmann::json& params, std::vector<std::string>& faults) {
    const std::string type = DevToolsMessage::textOf(params, "type");
    Dialog dialog;
    if (type == "confirm") {
        dialog.type = Dialog::Type::confirm;
    } else if (type == "prompt") {
        dialog.type = Dialog::Type::prompt;
    } else if (type == "beforeunload") {
        dialog.type = Dialog::Type::leave;
    } else if (type != "alert") {
        // The type goes into a log line as the message gave it, so it is cut to 40 characters and
        // made printable.
        constexpr std::size_t shownType = 40;
        faults.push_back(formatText("its type {} is not known, so it is shown as an alert",
                                    ecma::inQuotes(ecma::printableText(ecma::firstCharacters(type, shownType)))));
    }
    dialog.message = textField(params, "message", faults);
    dialog.defaultText = textField(params, "defaultPrompt", faults);
    return dialog;
}

void PageDialogs::open(const nlohmann::json& params, bool shown, std::string_view page) {
    std::vector<std::string> faults;
    const Dialog dialog = read(params, faults);
    for (const std::string& fault : faults) {
        m_log.setPage(page);
        m_log.refused(
            formatText("the page {} asked for a dialog, but {}", ecma::inQuotes(net::maskedAddress(page)), fault));
    }
    // Asked before `shown` is looked at, so dialogs of a hidden page count towards the burst too.
    const bool flooded = flooding(page);
    if (shown && !flooded) {
        // Set before the client is called, so that an answer given from within dialogOpened is not
        // dropped.
        m_waiting = true;
        m_client.dialogOpened(dialog);
        return;
    }
    // A shown page that floods gets no line here, as flooding writes one when the run begins.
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

// Sends no reply, since the browser no longer waits for one.
void PageDialogs::closed() {
    if (m_waiting) {
        m_waiting = false;
        m_client.dialogClosed();
    }
}

bool PageDialogs::flooding(std::string_view page) {
    const std::int32_t now = Clock::current().getTimer();
    // Compares with the tenth last dialog. With ten asked from 0 to 4500 ms, one at 9000 is
    // flooding, while one at 10000 is not, as the span must be under 10000.
    const bool flooded = m_asked.size() == burstShown && now - m_asked.front() < burstSpanMs;
    // Dialogs answered unseen are noted as well, so a page that keeps asking at the same pace
    // stays silenced.
    m_asked.push_back(now);
    if (m_asked.size() > burstShown) {
        m_asked.pop_front();
    }
    // Only the step into flooding is logged; m_flooded falls back once a dialog comes slowly
    // enough, and the next run gets its own line.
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
