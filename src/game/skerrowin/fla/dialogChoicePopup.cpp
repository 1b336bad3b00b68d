/*
 * Makes the answers' slider and the question's text first, then fills the single-frame clip with
 * both as children.
 */
#include "game/skerrowin/fla/dialogChoicePopup.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla {

dialogChoicePopup::dialogChoicePopup() {
    const SymbolArt art("dialogChoicePopup");
    choiceSlider = art.slider("choiceSlider");
    title = art.textField("title");
    art.fill(*this, 1, {choiceSlider, title});
}

} // namespace skerrowin::fla
