#include "platform/web/PageGuard.h"

namespace platform::web {

std::string_view PageGuard::script() {
    return R"js((() => {
  for (const name of ['WebSocket', 'WebSocketStream', 'WebTransport', 'RTCPeerConnection',
                      'webkitRTCPeerConnection', 'RTCDataChannel']) {
    try {
      Object.defineProperty(globalThis, name, {value: undefined, writable: false, configurable: false});
    } catch (error) {}
  }
  // Nobody reads a page's console, and each message would cross the browser's pipe: a page writing without end
  // would hold up every other page's answers behind its own.
  for (const name of Object.keys(console)) {
    try {
      Object.defineProperty(console, name, {value: () => {}, writable: false, configurable: false});
    } catch (error) {}
  }
  // The browser's own process takes every history change of every frame, unthrottled: frames changing it without
  // end hold up every other page for long after they are closed. Past ten changes a second, a document's are
  // dropped, as browsers drop a flood of them.
  try {
    const apply = Reflect.apply;
    const now = performance.now.bind(performance);
    let since = -Infinity;
    let changes = 0;
    const own = Object.prototype.hasOwnProperty;
    for (const name of ['pushState', 'replaceState']) {
      // The top document's navigation script has put its own in front already.
      const holder = own.call(history, name) ? history : History.prototype;
      const change = holder[name];
      const limited = {[name](...args) {
        const time = now();
        if (time - since >= 1000) {
          since = time;
          changes = 0;
        }
        if (++changes <= 10) {
          return apply(change, this, args);
        }
      }}[name];
      Object.defineProperty(holder, name, {value: limited, writable: false, configurable: false});
    }
  } catch (error) {}
  // Nor its uncaught errors, which the browser reports alike unless their event is cancelled: cancelled first,
  // with functions taken before the page's script can replace them, so that nothing of the page's stops it; the
  // page's own listeners still hear of them.
  try {
    const global = globalThis;
    const call = Function.prototype.call;
    const targetOf = call.bind(Object.getOwnPropertyDescriptor(Event.prototype, 'target').get);
    const cancel = call.bind(Event.prototype.preventDefault);
    for (const type of ['error', 'unhandledrejection']) {
      addEventListener(type, (event) => { if (targetOf(event) === global) cancel(event); }, true);
    }
  } catch (error) {}
})();)js";
}

} // namespace platform::web
