/*
 * Makes the click zone and the title first, then fills the eight-frame item button with both as
 * children.
 */
#include "game/skerrowin/fla/inventoryItemSlider.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

inventoryItemSlider::inventoryItemSlider() {
    const SymbolArt art("inventoryItemSlider");
    zoneClick = art.clip("zoneClick");
    title = art.textField("title");
    art.fill(*this, 8, {zoneClick, title});
}

} // namespace skerrowin::fla
