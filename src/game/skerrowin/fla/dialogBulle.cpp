/*
 * Makes the background and the text before the fill, since the fill is handed both as the clip's
 * children.
 */
#include "game/skerrowin/fla/dialogBulle.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

dialogBulle::dialogBulle() {
    const SymbolArt art("dialogBulle");
    bgBulle = art.clip("bgBulle", 2);
    content = art.textField("content");
    art.fill(*this, 1, {bgBulle, content});
}

} // namespace skerrowin::fla
