/*
 * Gives the script that keeps the binding in a constant before deleting the global, so that its
 * replacement of `window.close` can still report.
 */
#include "platform/web/PageClosing.h"

namespace platform::web {

std::string_view PageClosing::script() {
    return R"js((() => {
  const report = globalThis.__quorventClose;
  try { delete globalThis.__quorventClose; } catch (error) {}
  if (window !== window.top || typeof report !== 'function') return;
  let asked = false;
  window.close = function close() {
    if (!asked) {
      asked = true;
      report('');
    }
  };
})();)js";
}

} // namespace platform::web
