#include "platform/web/PageNavigation.h"

namespace platform::web {

// Each destination has an allowance of its own, a burst and then a steady rate, so that a page asking for one
// address without end still has its other navigations heard; the browser's own limit, which dropped them all, is
// off (BrowserProcess), and what a page sends past these the page's message budget bounds.
std::string_view PageNavigation::script() {
    return R"js((() => {
  const report = globalThis.__quorventNavigate;
  delete globalThis.__quorventNavigate;
  if (window !== window.top || !window.navigation || typeof report !== 'function') return;
  const now = performance.now.bind(performance);
  const min = Math.min;
  const allowances = new Map();
  let told = false;
  const allowed = (destination) => {
    let allowance = allowances.get(destination);
    const time = now();
    if (!allowance) {
      if (allowances.size >= 256) allowances.clear();
      allowance = {left: 50, at: time};
      allowances.set(destination, allowance);
    }
    allowance.left = min(50, allowance.left + (time - allowance.at) * 0.02);
    allowance.at = time;
    if (allowance.left < 1) return false;
    allowance.left -= 1;
    return true;
  };
  navigation.addEventListener('navigate', (event) => {
    if (!event.cancelable || event.destination.sameDocument || event.navigationType === 'traverse' ||
        event.downloadRequest !== null || event.formData !== null) {
      return;
    }
    event.preventDefault();
    const destination = event.destination.url;
    if (allowed(destination)) {
      report(destination);
    } else if (!told) {
      told = true;
      report('');
    }
  });
})();)js";
}

} // namespace platform::web
