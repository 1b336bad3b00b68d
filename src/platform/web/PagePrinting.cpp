#include "platform/web/PagePrinting.h"

namespace platform::web {

std::string_view PagePrinting::script() {
    return R"js((() => {
  Object.defineProperty(window, 'print', {value: function print() {}, writable: true, configurable: true});
})();)js";
}

} // namespace platform::web
