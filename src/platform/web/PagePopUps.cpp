#include "platform/web/PagePopUps.h"

namespace platform::web {

// The sheet goes first in every root the document has or makes, and stays first when the page sets the root's
// list or changes the list it has just read; a press puts it back in the roots it passes through before the
// select takes it. A root of another document cannot take it and keeps what the page gave it.
std::string_view PagePopUps::script() {
    return R"js((() => {
  try {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('@layer { :where(select), :where(select)::picker(select) { appearance: base-select; } }');
    const lists = new Map([Document, ShadowRoot].map(
        (type) => [type, Object.getOwnPropertyDescriptor(type.prototype, 'adoptedStyleSheets')]));
    const listOf = (root) => lists.get(root instanceof ShadowRoot ? ShadowRoot : Document);
    const put = (root, sheets) => {
      try {
        listOf(root).set.call(root, [sheet, ...Array.from(sheets).filter((each) => each !== sheet)]);
        return true;
      } catch (error) {
        return false;
      }
    };
    const adopt = (root) => listOf(root).get.call(root)[0] === sheet || put(root, listOf(root).get.call(root));
    for (const [type, list] of lists) {
      Object.defineProperty(type.prototype, 'adoptedStyleSheets', {...list,
        get: new Proxy(list.get, {apply: (get, root, args) => {
          const sheets = Reflect.apply(get, root, args);
          queueMicrotask(() => adopt(root));
          return sheets;
        }}),
        set: new Proxy(list.set, {apply: (set, root, args) => put(root, args[0]) || Reflect.apply(set, root, args)})});
    }
    // The roots the parser attaches (declarative shadow DOM) are looked for in what is added, and once parsed.
    const observer = new MutationObserver((records) => records.forEach((record) => record.addedNodes.forEach(sweep)));
    const watch = (root) => {
      adopt(root);
      observer.observe(root, {childList: true, subtree: true});
    };
    const sweep = (node) => {
      for (const element of node.querySelectorAll ? [node, ...node.querySelectorAll('*')] : []) {
        if (element.shadowRoot) {
          watch(element.shadowRoot);
          sweep(element.shadowRoot);
        }
      }
    };
    Element.prototype.attachShadow = new Proxy(Element.prototype.attachShadow, {apply: (attach, host, args) => {
      const root = Reflect.apply(attach, host, args);
      watch(root);
      return root;
    }});
    watch(document);
    document.addEventListener('DOMContentLoaded', () => sweep(document), {once: true});
    addEventListener('pointerdown', (event) => {
      for (const node of event.composedPath()) {
        if (node instanceof ShadowRoot || node instanceof Document) {
          adopt(node);
        }
      }
    }, true);
  } catch (error) {
    // A document without style sheets (an XML one) keeps its look.
  }
})();)js";
}

} // namespace platform::web
