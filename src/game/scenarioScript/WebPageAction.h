#pragma once

#include "game/scenarioScript/ActionInputs.h"
#include "game/util/ScriptWebViewDisplayer.h"
#include "game/web/SkerrowinWebView.h"
#include "platform/MainLoop.h"
#include "quorvent/scripts/ScriptValue.h"

#include <memory>
#include <string>
#include <utility>

namespace scenarioScript {

// The base of the script actions that show a full-screen page in the game's web view (one view per run)
// and complete once it has closed: the subclass's createView runs when the action runs, and every path of
// a run ends in onEnded, which lets the view go and dispatches `completed`.
template <class... Inputs>
class WebPageAction : public ActionInputs<util::ScriptWebViewDisplayer, Inputs...> {
protected:
    using InputsBase = ActionInputs<util::ScriptWebViewDisplayer, Inputs...>;

    WebPageAction(std::string shortName, typename InputsBase::Names names)
        : InputsBase(names, std::move(shortName), [this] { createView(); }) {}

    virtual void createView() = 0;

    // The run's view in m_webView; false when the platform has none, `failure` then saying why.
    bool makeView(web::SkerrowinWebView::CloseFunction close, std::string& failure,
                  web::SkerrowinWebView::FailFunction failed = nullptr) {
        m_webView = web::SkerrowinWebView::create(std::move(close), failure, std::move(failed));
        return m_webView != nullptr;
    }

    // A page address held by a value: nothing gives the empty address, which the view does not show.
    static std::string addressOf(const quorvent::scripts::ScriptValue& value) {
        return value.isNull() ? std::string() : value.toText();
    }

    virtual void onEnded() {
        if (m_webView) {
            m_webView->dispose();
            // The view may be inside its own call, telling this action that its page closed.
            platform::MainLoop::instance().releaseLater(std::exchange(m_webView, nullptr));
        }
        this->completed.dispatch();
    }

    std::shared_ptr<web::SkerrowinWebView> m_webView;
};

} // namespace scenarioScript
