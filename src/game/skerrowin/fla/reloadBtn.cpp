/*
 * Fills the clip with the "reloadBtn" art and passes no children.
 */
#include "game/skerrowin/fla/reloadBtn.h"

#include "game/skerrowin/fla/SymbolArt.h"

namespace skerrowin::fla {

reloadBtn::reloadBtn() {
    const SymbolArt art("reloadBtn");
    art.fill(*this, 1, {});
}

} // namespace skerrowin::fla
