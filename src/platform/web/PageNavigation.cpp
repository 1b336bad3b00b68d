#include "platform/web/PageNavigation.h"

namespace platform::web {

std::string_view PageNavigation::script() {
    return R"js((() => {
  const report = globalThis.__quorventNavigate;
  delete globalThis.__quorventNavigate;
  if (window !== window.top || !window.navigation || typeof report !== 'function') return;
  let historyCalls = 0;
  for (const name of ['pushState', 'replaceState']) {
    const original = history[name];
    history[name] = function (...args) {
      historyCalls++;
      try { return original.apply(this, args); } finally { historyCalls--; }
    };
  }
  navigation.addEventListener('navigate', (event) => {
    if (!event.cancelable || event.hashChange || historyCalls > 0 || event.navigationType === 'traverse' ||
        event.downloadRequest !== null || event.formData !== null) {
      return;
    }
    event.preventDefault();
    report(event.destination.url);
  });
})();)js";
}

} // namespace platform::web
