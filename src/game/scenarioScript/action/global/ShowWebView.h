#pragma once

#include "game/scenarioScript/WebPageAction.h"
#include "game/web/WebView.h"
#include "platform/net/Fwd.h"
#include "quorvent/scripts/functionString/StringValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scenarioScript::action::global {

// Shows the page at an address the scenario gives (parameter 0) until it closes. When parameter 1 names a
// JSON file, its value reaches the page as the compact JSON text of the page parameter "param"; the value
// the page closes with (what follows the first "=" of its first pair) goes into parameter 2.
class ShowWebView : public WebPageAction<quorvent::scripts::functionString::StringValue,
                                         quorvent::scripts::functionString::StringValue,
                                         quorvent::scripts::functionString::StringValue> {
public:
    // A larger parameter file is not read: its text travels in the page's address.
    static constexpr std::uint64_t maxParamBytes = 256 * 1024;

    ShowWebView();
    ~ShowWebView() override;

protected:
    void createView() override;
    void jsonLoaded();
    void onError(const std::string& text);
    void startWebView(web::WebView::Parameters params);
    void onViewClose(const web::SkerrowinWebView::Result& result, const std::string& data);
    void fillOutText(const std::string& text);
    void onEnded() override;

private:
    std::unique_ptr<platform::net::URLLoader> m_loader;
};

} // namespace scenarioScript::action::global
