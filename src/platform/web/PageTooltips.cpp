/*
 * Holds a script that draws title tooltips inside a document, kept as one constant string. In the
 * script, pointer moves look up the title under the pointer; a change of title hides what shows
 * and starts a half-second timer, and when that fires the tip is filled, attached and placed. The
 * handlers for presses, keys, wheel, scrolling and leaving the document meet the same state: the
 * title hovered, whether a tip shows, the pending timer and the title last dismissed. Hiding
 * cancels the timer too, so a tip still waiting is dropped along with one already drawn.
 */
#include "platform/web/PageTooltips.h"

namespace platform::web {

// The host is in the document only while a tooltip shows, so that the page's own view of its tree is left alone
// the rest of the time; the functions it calls are taken before the page's script can replace them.
std::string_view PageTooltips::script() {
    // Titles are compared by text, so moving between neighbours with equal titles changes nothing,
    // and an empty title stops the search before an ancestor's is reached. After a press,
    // `dismissed` keeps the same title quiet if the pointer leaves the document and comes straight
    // back. The host is appended before showPopover, which throws on a detached element, and the
    // tip is laid out at 0, 0 first to be measured. With a window 800 by 600, a tip 200 by 24 and
    // the pointer at 700, 580, left is min(712, 600) = 600; below would end at 624, so top is 580
    // - 4 - 24 = 552.
    return R"js((() => {
  try {
    const call = Function.prototype.call;
    const method = (prototype, name) => call.bind(prototype[name]);
    const getter = (prototype, name) => call.bind(Object.getOwnPropertyDescriptor(prototype, name).get);
    const own = document;
    const make = method(Document.prototype, 'createElement');
    const attribute = method(Element.prototype, 'getAttribute');
    const attach = method(Element.prototype, 'attachShadow');
    const append = method(Element.prototype, 'append');
    const remove = method(Element.prototype, 'remove');
    const show = method(HTMLElement.prototype, 'showPopover');
    const setText = call.bind(Object.getOwnPropertyDescriptor(Node.prototype, 'textContent').set);
    const setPopover = call.bind(Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'popover').set);
    const styleOf = getter(HTMLElement.prototype, 'style');
    const setCss = call.bind(Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, 'cssText').set);
    const rootOf = getter(Document.prototype, 'documentElement');
    const parentOf = getter(Node.prototype, 'parentNode');
    const hostOf = getter(ShadowRoot.prototype, 'host');
    const pathOf = method(Event.prototype, 'composedPath');
    const xOf = getter(MouseEvent.prototype, 'clientX');
    const yOf = getter(MouseEvent.prototype, 'clientY');
    const widthOf = getter(HTMLElement.prototype, 'offsetWidth');
    const heightOf = getter(HTMLElement.prototype, 'offsetHeight');
    const later = setTimeout;
    const stopTimer = clearTimeout;
    const min = Math.min;
    const max = Math.max;
    const wide = () => innerWidth;
    const high = () => innerHeight;
    const host = make(own, 'span');
    setCss(styleOf(host), 'all: initial');
    const tip = make(own, 'div');
    setPopover(tip, 'manual');
    const look = 'all: initial; position: fixed; margin: 0; box-sizing: border-box; max-width: 400px; ' +
        'padding: 4px 8px; border: 1px solid #767676; background: #f7f7f7; color: #202020; ' +
        'font: 12px "DejaVu Sans", sans-serif; white-space: pre-wrap; pointer-events: none; ';
    method(DocumentFragment.prototype, 'append')(attach(host, {mode: 'closed'}), tip);
    let hovered = null;
    let shown = false;
    let dismissed = null;
    let timer = 0;
    let x = 0;
    let y = 0;
    const hide = () => {
      stopTimer(timer);
      timer = 0;
      if (shown) {
        shown = false;
        remove(host);
      }
    };
    const place = () => {
      timer = 0;
      const root = rootOf(own);
      if (!root || hovered === null) return;
      setText(tip, hovered);
      setCss(styleOf(tip), look + 'left: 0; top: 0;');
      append(root, host);
      show(tip);
      shown = true;
      const left = max(0, min(x + 12, wide() - widthOf(tip)));
      const top = y + 20 + heightOf(tip) <= high() ? y + 20 : max(0, y - 4 - heightOf(tip));
      setCss(styleOf(tip), look + 'left: ' + left + 'px; top: ' + top + 'px;');
    };
    // The title that holds where the pointer is: the nearest element's, across shadow roots; an empty one none.
    const titleAt = (event) => {
      for (let node = pathOf(event)[0]; node; node = parentOf(node) || (node instanceof ShadowRoot ? hostOf(node) : null)) {
        if (node instanceof HTMLElement) {
          const title = attribute(node, 'title');
          if (title !== null) return title === '' ? null : title;
        }
      }
      return null;
    };
    addEventListener('pointermove', (event) => {
      x = xOf(event);
      y = yOf(event);
      const title = titleAt(event);
      if (title === hovered) return;
      hide();
      hovered = title;
      if (title !== null && title !== dismissed) timer = later(place, 500);
      dismissed = null;
    }, true);
    const away = () => {
      dismissed = hovered;
      hide();
    };
    for (const type of ['pointerdown', 'keydown', 'wheel', 'scroll']) {
      addEventListener(type, away, {capture: true, passive: true});
    }
    const relatedOf = getter(MouseEvent.prototype, 'relatedTarget');
    addEventListener('pointerout', (event) => {
      if (relatedOf(event) === null) {
        hovered = null;
        hide();
      }
    }, true);
  } catch (error) {}
})();)js";
}

} // namespace platform::web
