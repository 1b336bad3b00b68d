/*
 * Hands out the installed provider, or one shared browser provider while none is.
 */
#include "platform/web/WebViewProvider.h"

#include "platform/web/BrowserWebViews.h"

namespace platform::web {

namespace {
// Only the pointer is kept here: whoever installs a provider goes on owning it.
WebViewProvider*& installed() {
    static WebViewProvider* provider = nullptr;
    return provider;
}
} // namespace

WebViewProvider& WebViewProvider::current() {
    static BrowserWebViews browser;
    WebViewProvider* provider = installed();
    return provider != nullptr ? *provider : browser;
}

void WebViewProvider::install(WebViewProvider* provider) {
    installed() = provider;
}

} // namespace platform::web
