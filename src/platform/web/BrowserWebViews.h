#pragma once

#include "platform/web/WebViewProvider.h"

namespace platform::web {

// Web views in the real browser: each page in a browser of its own.
class BrowserWebViews : public WebViewProvider {
public:
    bool isSupported() override;
    std::unique_ptr<WebViewBackend> create(WebViewClient& client, MainLoop& loop) override;
};

} // namespace platform::web
