/*
 * Makes the click zone and the title first, then fills the eight-frame button with both as its
 * children.
 */
#include "game/skerrowin/fla/dialogChoiceBlock.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

dialogChoiceBlock::dialogChoiceBlock() {
    const SymbolArt art("dialogChoiceBlock");
    zoneClick = art.clip("zoneClick");
    title = art.textField("title");
    art.fill(*this, 8, {zoneClick, title});
}

} // namespace skerrowin::fla
