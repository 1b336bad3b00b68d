/*
 * Makes the item holder, an eight-frame close button around its own click zone and the slider,
 * then fills the pop-up with them.
 */
#include "game/skerrowin/fla/inventoryPopup.h"

#include "game/skerrowin/fla/SymbolArt.h"

namespace skerrowin::fla {

inventoryPopup::inventoryPopup() {
    const SymbolArt art("inventoryPopup");
    displayContainer = art.holder("displayContainer");
    closeBtn = art.clip("closeBtn", 8, {art.clip("closeBtn.zoneClick")});
    slider = art.slider("slider");
    art.fill(*this, 1, {displayContainer, closeBtn, slider});
}

} // namespace skerrowin::fla
