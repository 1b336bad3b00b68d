/*
 * Reports when a page is refused a WebGL context or loses one. The script wraps getContext and
 * getExtension in a document and passes short texts to a function it takes from the global object;
 * line() turns such a text into a sentence that names the page. Both halves rely on one format, a
 * word, a space and the context kind, so a change to either needs the other changed with it.
 */
#include "platform/web/PageWebGL.h"

#include "platform/ecma/FormatText.h"

#include <algorithm>
#include <array>

namespace platform::web {

// The native getContext runs first and its result is returned as it came. A canvas gets its loss
// listener with its first WebGL context, and the weak set keeps repeated calls from adding more.
// The extension that releases a context is mapped to its canvas when handed out, so that the
// wrapped loseContext can mark that canvas; the listener then drops the mark and stays silent, and
// a later loss the page did not cause is told.
std::string_view PageWebGL::script() {
    return R"js((() => {
  const report = globalThis.__quorventWebGL;
  try { delete globalThis.__quorventWebGL; } catch (error) {}
  if (typeof report !== 'function') return;
  const apply = Reflect.apply;
  const listen = EventTarget.prototype.addEventListener;
  const watched = new WeakSet();
  const watch = WeakSet.prototype.add.bind(watched);
  const isWatched = WeakSet.prototype.has.bind(watched);
  // Once a document for each report: a page that asks again and again sends no more.
  const told = Object.create(null);
  const tell = (what) => {
    if (!told[what]) {
      told[what] = true;
      report(what);
    }
  };
  // A context the page let go of itself (libraries try one, then release it) is no loss to tell. The extension that
  // releases one has no global name: its kind is wrapped once it is first handed out.
  const released = new WeakSet();
  const canvases = new WeakMap();
  const canvasOf = WeakMap.prototype.get.bind(canvases);
  const remember = WeakMap.prototype.set.bind(canvases);
  const release = WeakSet.prototype.add.bind(released);
  const isReleased = WeakSet.prototype.has.bind(released);
  const forget = WeakSet.prototype.delete.bind(released);
  const prototypeOf = Object.getPrototypeOf;
  let loserWrapped = false;
  const wrapLoser = (loser) => {
    const loseContext = loser.loseContext;
    Object.defineProperty(loser, 'loseContext', {value: {loseContext(...args) {
      const canvas = canvasOf(this);
      if (canvas) release(canvas);
      return apply(loseContext, this, args);
    }}.loseContext, writable: true, enumerable: true, configurable: true});
  };
  for (const type of [globalThis.WebGLRenderingContext, globalThis.WebGL2RenderingContext]) {
    if (!type) continue;
    const getExtension = type.prototype.getExtension;
    Object.defineProperty(type.prototype, 'getExtension', {value: {getExtension(...args) {
      const extension = apply(getExtension, this, args);
      if (extension !== null && typeof extension === 'object' && typeof extension.loseContext === 'function') {
        remember(extension, this.canvas);
        if (!loserWrapped) {
          loserWrapped = true;
          wrapLoser(prototypeOf(extension));
        }
      }
      return extension;
    }}.getExtension, writable: true, enumerable: true, configurable: true});
  }
  for (const type of [globalThis.HTMLCanvasElement, globalThis.OffscreenCanvas]) {
    if (!type) continue;
    const getContext = type.prototype.getContext;
    const wrapped = {getContext(...args) {
      const context = apply(getContext, this, args);
      const kind = args[0];
      if (kind !== 'webgl' && kind !== 'webgl2' && kind !== 'experimental-webgl') return context;
      if (context === null) {
        tell('refused ' + kind);
      } else if (!isWatched(this)) {
        watch(this);
        const canvas = this;
        apply(listen, this, ['webglcontextlost', () => {
          if (isReleased(canvas)) {
            forget(canvas);
          } else {
            tell('lost ' + kind);
          }
        }]);
      }
      return context;
    }}.getContext;
    Object.defineProperty(type.prototype, 'getContext',
                          {value: wrapped, writable: true, enumerable: true, configurable: true});
  }
})();)js";
}

std::optional<std::string> PageWebGL::line(std::string_view report, std::string_view page) {
    // Only the first space splits: "lost webgl2" gives "lost" and "webgl2". Without a space the
    // whole text is the word and the kind stays empty, which the list below rejects.
    const auto space = report.find(' ');
    const std::string_view what = report.substr(0, space);
    const std::string_view kind = space == std::string_view::npos ? std::string_view() : report.substr(space + 1);
    constexpr std::array<std::string_view, 3> kinds{"webgl", "webgl2", "experimental-webgl"};
    // The kind must match the list exactly, so "lost webgl extra", whose kind is "webgl extra",
    // gives no line. These are the same three kinds the script reports.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        return std::nullopt;
    }
    if (what == "refused") {
        return ecma::formatText("the page {} was refused the WebGL context it asked for ({})", ecma::inQuotes(page),
                                ecma::inQuotes(kind));
    }
    if (what == "lost") {
        return ecma::formatText("the page {} lost its WebGL context ({})", ecma::inQuotes(page), ecma::inQuotes(kind));
    }
    // A known kind after another word, as in "found webgl", gives no line either.
    return std::nullopt;
}

} // namespace platform::web
