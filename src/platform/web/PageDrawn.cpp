/*
 * Runs a small script in the page over the browser's DevTools connection and passes its outcome on
 * as one bool. The answer comes later through the callback, which takes `drawn` with it, so ask()
 * itself waits for nothing.
 */
#include "platform/web/PageDrawn.h"

#include "platform/web/Browser.h"

#include <string_view>
#include <utility>

namespace platform::web {

namespace {
// A frame's callbacks run before that frame is painted, so the second one shows that the first
// frame went through. A promise settles once: whichever of the frames and the 2000 ms timer comes
// second changes nothing, and both give true.
constexpr std::string_view drawnScript = R"js(new Promise((resolve) => {
  requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)));
  setTimeout(() => resolve(true), 2000);
}))js";
} // namespace

void PageDrawn::ask(Browser& browser, const std::string& sessionId, const void* owner,
                    std::function<void(bool drawn)> drawn) {
    browser.send(
        "Runtime.evaluate", {{"expression", drawnScript}, {"awaitPromise", true}, {"returnByValue", true}}, sessionId,
        owner, [drawn = std::move(drawn)](const DevToolsMessage& answer) {
            // The evaluated value sits in a result object inside the command's own result, hence
            // the two lookups; anything but a true there is heard as false.
            drawn(DevToolsMessage::memberOf(DevToolsMessage::memberOf(answer.result, "result"), "value") == true);
        });
}

} // namespace platform::web
