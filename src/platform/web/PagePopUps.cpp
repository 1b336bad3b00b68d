#include "platform/web/PagePopUps.h"

namespace platform::web {

std::string_view PagePopUps::script() {
    return R"js((() => {
  try {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(':where(select), :where(select)::picker(select) { appearance: base-select; }');
    document.adoptedStyleSheets = [sheet, ...document.adoptedStyleSheets];
  } catch (error) {
    // A document without style sheets (an XML one) keeps its look.
  }
})();)js";
}

} // namespace platform::web
