/*
 * Fills the clip with the "closeBtn" art and passes no children.
 */
#include "game/skerrowin/fla/closeBtn.h"

#include "game/skerrowin/fla/SymbolArt.h"

namespace skerrowin::fla {

closeBtn::closeBtn() {
    const SymbolArt art("closeBtn");
    art.fill(*this, 1, {});
}

} // namespace skerrowin::fla
