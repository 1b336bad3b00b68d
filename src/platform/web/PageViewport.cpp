/*
 * Measures a page's viewport with two chained browser commands: the first makes an isolated world
 * in the frame, the second evaluates a script there whose promise yields the width and height. The
 * second is sent from the first's answer, because it needs the context id found there.
 */
#include "platform/web/PageViewport.h"

#include "platform/web/Browser.h"

#include <string_view>

namespace platform::web {

namespace {
// After a while without animation frames (a page that holds its thread) the size is told all the same.
constexpr std::string_view viewportScript = R"js(new Promise((resolve) => {
  const size = () => resolve([Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)]);
  requestAnimationFrame(() => requestAnimationFrame(size));
  setTimeout(size, 2000);
}))js";
} // namespace

void PageViewport::ask(Browser& browser, const std::string& sessionId, const std::string& frameId, const void* owner,
                       std::function<void(std::optional<Size>)> told) {
    // The handler is mutable so that `told` can be moved on into the second command's handler; the
    // session id is copied, as the caller's reference may be gone by the time the answer comes.
    browser.send("Page.createIsolatedWorld", {{"frameId", frameId}, {"worldName", "viewport"}}, sessionId, owner,
                 [&browser, sessionId, owner, told = std::move(told)](const DevToolsMessage& made) mutable {
                     const auto context = DevToolsMessage::integerOf(made.result, "executionContextId");
                     if (!context) {
                         told(std::nullopt);
                         return;
                     }
                     browser.send("Runtime.evaluate",
                                  {{"expression", viewportScript},
                                   {"contextId", *context},
                                   {"awaitPromise", true},
                                   {"returnByValue", true}},
                                  sessionId, owner, [told = std::move(told)](const DevToolsMessage& answer) {
                                      const auto& value = DevToolsMessage::memberOf(
                                          DevToolsMessage::memberOf(answer.result, "result"), "value");
                                      // Anything but two integers counts as no size. An inner size
                                      // of 1280 by 720 at a pixel ratio of 1.5 arrives as [1920,
                                      // 1080].
                                      if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
                                          !value[1].is_number_integer()) {
                                          told(std::nullopt);
                                          return;
                                      }
                                      told(Size(value[0].get<long>(), value[1].get<long>()));
                                  });
                 });
}

} // namespace platform::web
