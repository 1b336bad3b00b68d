/*
 * Makes the text field first, then fills the one-frame clip with it as the sole child.
 */
#include "game/skerrowin/fla/textBlock.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

textBlock::textBlock() {
    const SymbolArt art("textBlock");
    content = art.textField("content");
    art.fill(*this, 1, {content});
}

} // namespace skerrowin::fla
