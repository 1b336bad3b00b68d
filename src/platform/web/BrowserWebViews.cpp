/*
 * Answers the provider's two questions from the browser classes: Browser tells whether it can run,
 * and each create() makes a new BrowserPage.
 */
#include "platform/web/BrowserWebViews.h"

#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"

namespace platform::web {

bool BrowserWebViews::isSupported() {
    return Browser::available();
}

std::unique_ptr<WebViewBackend> BrowserWebViews::create(WebViewClient& client, MainLoop& loop) {
    return std::make_unique<BrowserPage>(client, loop);
}

} // namespace platform::web
