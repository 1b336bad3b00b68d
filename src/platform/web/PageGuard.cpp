/*
 * Builds the script that narrows what a page's documents and workers can do, as a row of steps
 * that run once, in order, before the page's own code. Failures are caught step by step or name by
 * name, so a global that a worker lacks ends only the step that needs it. The reporting binding is
 * taken into a local and deleted before the two allowances are set up, as both report through it.
 * Each allowance is a function kept on the document's history object, where frames below find it
 * through their parent.
 */
#include "platform/web/PageGuard.h"

namespace platform::web {

// Both allowances refill by elapsed time: `left` grows with the milliseconds since the last call,
// is capped at the burst, and a call needs a whole unit. Workers have a burst of 64 and 0.008 per
// ms: after 64 at once the next is refused, and 125 ms later one more passes. History has 100 and
// 0.009 per ms, so 10 s allow at most 100 + 90 = 190 changes, under the browser's 200; raising
// either number must keep that sum below it. A refused call still moves `at` on but keeps the
// fraction gained, so asking too often does not delay the refill.
std::string_view PageGuard::script() {
    // A document looks for `take` on its own history, then on its parent's, and makes a new one
    // only when neither has it; a parent of another origin throws there, so such a frame starts
    // its own. Getters and methods are bound through `call` early, so later changes to the
    // prototypes do not reach them. The worker proxy swaps itself for the real constructor as
    // newTarget but leaves a subclass's alone, which keeps the subclass's prototype. History
    // functions charge the history they are called on, while the navigate listener charges its own
    // document for fragments and traversals. Each `reported` flag lets its step report once per
    // document.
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
  // A browser leaves full screen on Escape in its own window, and the page never hears that key; the player's keys
  // reach the page itself, so its document leaves full screen here, before any listener of the page's.
  try {
    if (typeof Document === 'function' && globalThis.document instanceof Document) {
      const call = Function.prototype.call;
      const own = document;
      const shownFull = call.bind(Object.getOwnPropertyDescriptor(Document.prototype, 'fullscreenElement').get);
      const leave = call.bind(Document.prototype.exitFullscreen);
      const keyOf = call.bind(Object.getOwnPropertyDescriptor(KeyboardEvent.prototype, 'key').get);
      const stop = call.bind(Event.prototype.stopImmediatePropagation);
      const cancel = call.bind(Event.prototype.preventDefault);
      addEventListener('keydown', (event) => {
        if (keyOf(event) === 'Escape' && shownFull(own)) {
          stop(event);
          cancel(event);
          leave(own).then(undefined, () => {});
        }
      }, true);
    }
  } catch (error) {}
  const report = globalThis.__quorventHistoryFlood;
  try { delete globalThis.__quorventHistoryFlood; } catch (error) {}
  // Each worker is a thread of the browser's, made by its process for the page's, which a page making them by the
  // thousand would drown before its bound on workers held at once is counted: the workers a document makes,
  // and the documents that reach one another, share an allowance, a burst and then a steady rate far above an
  // honest page's, past which none is made and the page is reported as flooding.
  try {
    const key = '__quorventWorkers';
    const own = globalThis.history;
    let take = own ? own[key] : undefined;
    if (typeof take !== 'function' && globalThis.parent && parent !== globalThis) {
      try { take = parent.history[key]; } catch (error) {}
    }
    if (typeof take !== 'function') {
      const now = performance.now.bind(performance);
      const min = Math.min;
      let left = 64;
      let at = now();
      take = () => {
        const time = now();
        left = min(64, left + (time - at) * 0.008);
        at = time;
        if (left < 1) return false;
        left -= 1;
        return true;
      };
    }
    if (own) {
      try { Object.defineProperty(own, key, {value: take}); } catch (error) {}
    }
    const construct = Reflect.construct;
    let reported = false;
    for (const name of ['Worker', 'SharedWorker']) {
      const made = globalThis[name];
      if (typeof made !== 'function') continue;
      const limited = new Proxy(made, {construct(target, args, newTarget) {
        if (!take()) {
          if (!reported && typeof report === 'function') {
            reported = true;
            report('');
          }
          throw new DOMException('too many workers', 'QuotaExceededError');
        }
        return construct(target, args, newTarget === limited ? target : newTarget);
      }});
      Object.defineProperty(globalThis, name, {value: limited, writable: true, configurable: true});
      Object.defineProperty(made.prototype, 'constructor', {value: limited, writable: true, configurable: true});
    }
  } catch (error) {}
  // The browser takes each change of a frame's history (a state pushed or replaced, a fragment set, a step back
  // or forth, even one to nowhere) at a cost that grows with the page's frames; its own limit of 200 in 10 s, past
  // which it dropped the frame's every navigation, the page's answers to the game among them, is off. So the
  // documents of a page that reach one another share one allowance (that of the highest of them), a burst and then
  // a steady rate well below that limit, and whatever route a change takes (any document's functions on any
  // history, a fragment set) it is counted there before the browser sees it. A change past the allowance is
  // dropped and the page reported as flooding; nothing is fixed in place, so a page may wrap the functions.
  try {
    const key = '__quorventHistory';
    const define = Object.defineProperty;
    const apply = Reflect.apply;
    const min = Math.min;
    const now = performance.now.bind(performance);
    let reported = false;
    const flood = () => {
      if (!reported && typeof report === 'function') {
        reported = true;
        report('');
      }
    };
    const own = history;
    let take = own[key];
    if (typeof take !== 'function' && parent !== globalThis) {
      try { take = parent.history[key]; } catch (error) {}
    }
    if (typeof take !== 'function') {
      let left = 100;
      let at = now();
      take = () => {
        const time = now();
        left = min(100, left + (time - at) * 0.009);
        at = time;
        if (left < 1) return false;
        left -= 1;
        return true;
      };
    }
    try { define(own, key, {value: take}); } catch (error) {}
    for (const name of ['pushState', 'replaceState', 'back', 'forward', 'go']) {
      const change = History.prototype[name];
      const limited = {[name](...args) {
        let allowed = true;
        // The allowance of the document whose history it is; a stand-in for one fails in the browser's function.
        try {
          const held = this[key];
          allowed = typeof held !== 'function' || held();
        } catch (error) {}
        if (allowed) return apply(change, this, args);
        flood();
      }}[name];
      define(History.prototype, name, {value: limited, writable: true, enumerable: true, configurable: true});
    }
    const call = Function.prototype.call;
    const getter = (prototype, name) => call.bind(Object.getOwnPropertyDescriptor(prototype, name).get);
    const hashChangeOf = getter(NavigateEvent.prototype, 'hashChange');
    const typeOf = getter(NavigateEvent.prototype, 'navigationType');
    const cancelableOf = getter(Event.prototype, 'cancelable');
    const cancel = call.bind(Event.prototype.preventDefault);
    apply(EventTarget.prototype.addEventListener, navigation, ['navigate', (event) => {
      if ((hashChangeOf(event) || typeOf(event) === 'traverse') && !take()) {
        flood();
        if (cancelableOf(event)) cancel(event);
      }
    }]);
  } catch (error) {}
})();)js";
}

} // namespace platform::web
