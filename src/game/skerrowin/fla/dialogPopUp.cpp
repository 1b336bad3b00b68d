/*
 * Makes the background clip first, then fills the pop-up with it.
 */
#include "game/skerrowin/fla/dialogPopUp.h"

#include "game/skerrowin/fla/SymbolArt.h"

namespace skerrowin::fla {

dialogPopUp::dialogPopUp() {
    const SymbolArt art("dialogPopUp");
    bg = art.clip("bg");
    art.fill(*this, 1, {bg});
}

} // namespace skerrowin::fla
