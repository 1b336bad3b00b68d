/*
 * Makes the two texts and the picture's empty holder first, then fills the one-frame clip with all
 * three.
 */
#include "game/skerrowin/fla/itemDisplay.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

itemDisplay::itemDisplay() {
    const SymbolArt art("itemDisplay");
    desc = art.textField("desc");
    title = art.textField("title");
    picture = art.holder("picture");
    art.fill(*this, 1, {desc, title, picture});
}

} // namespace skerrowin::fla
