#pragma once

#include "platform/web/RefusalLog.h"
#include "platform/web/WebViewBackend.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

// The dialogs a page asks for (an alert, a question, a prompt, and leaving a page that asks to stay). The page's
// script waits until one is answered, so the view shows each to the player while it shows the page, and the
// player answers it; a page not shown has it answered unseen, as a browser answers a dialog nobody can see: an
// alert as read, a question and a prompt as declined, leaving as allowed. A page that asks for more than
// `burstShown` dialogs within `burstSpanMs` has those that follow answered unseen until it asks for fewer, as a
// browser lets its user silence a page: an endless run of them never holds the player. Each dialog answered
// unseen while the page is not shown has a line naming the page, and each run of them answered unseen one
// line; both bounded (RefusalLog).
class PageDialogs {
public:
    static constexpr std::size_t burstShown = 10;
    static constexpr std::int32_t burstSpanMs = 10000;
    // A message or a prompt's text is cut after as many characters as the view's text shows at most.
    static constexpr std::size_t maxTextCharacters = 4096;

    // Sends the page the answer to the dialog it waits on.
    using Reply = std::function<void(bool accepted, const std::string& text)>;

    PageDialogs(WebViewClient& client, Reply reply) : m_client(client), m_reply(std::move(reply)) {}

    // What the browser tells of a dialog (Page.javascriptDialogOpening). What is wrong with it goes to `faults`,
    // and the dialog is read as far as it can be: a type not known is an alert, a text that is no text empty,
    // a text too long cut.
    static WebViewClient::Dialog read(const nlohmann::json& params, std::vector<std::string>& faults);

    // The page at `page` opened a dialog: it goes to the client to be shown when `shown`, or is answered unseen.
    void open(const nlohmann::json& params, bool shown, std::string_view page);
    // The player's answer to the dialog that waits; nothing when none does.
    void answer(bool accepted, const std::string& text);
    // The dialog closed without the player's answer (its page went, or closed): the view shows it no more.
    void closed();
    // Whether a dialog shown waits for the player's answer.
    [[nodiscard]] bool waiting() const { return m_waiting; }

private:
    // Whether the page asks for dialogs faster than a player reads them; notes the dialog asked.
    bool flooding(std::string_view page);

    WebViewClient& m_client;
    Reply m_reply;
    bool m_waiting = false;
    // When the page's last dialogs were asked for (the clock's milliseconds), the newest last.
    std::deque<std::int32_t> m_asked;
    bool m_flooded = false;
    RefusalLog m_log{"dialogs"};
};

} // namespace platform::web
