#pragma once

#include "platform/MainLoop.h"
#include "platform/web/WebViewBackend.h"

#include <memory>

namespace platform::web {

// Makes the pages behind web views: the real browser's unless another provider (a fake for tests) is
// installed.
class WebViewProvider {
public:
    virtual ~WebViewProvider() = default;

    virtual bool isSupported() = 0;
    virtual std::unique_ptr<WebViewBackend> create(WebViewClient& client, MainLoop& loop) = 0;

    static WebViewProvider& current();
    // Null puts the browser's provider back. The provider must outlive its installation.
    static void install(WebViewProvider* provider);
};

} // namespace platform::web
