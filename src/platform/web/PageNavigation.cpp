#include "platform/web/PageNavigation.h"

namespace platform::web {

std::string_view PageNavigation::script() {
    return R"js((() => {
  const report = globalThis.__quorventNavigate;
  delete globalThis.__quorventNavigate;
  if (window !== window.top || !window.navigation || typeof report !== 'function') return;
  navigation.addEventListener('navigate', (event) => {
    if (!event.cancelable || event.destination.sameDocument || event.navigationType === 'traverse' ||
        event.downloadRequest !== null || event.formData !== null) {
      return;
    }
    event.preventDefault();
    report(event.destination.url);
  });
})();)js";
}

} // namespace platform::web
