/*
 * Connects the interface symbol classes to the class registry, so that they can be made by name as
 * movie clips, and supplies the library name used in such requests. registerAll has to run before
 * a symbol is requested from that registry. The two methods share no state.
 */
#include "game/skerrowin/fla/SymbolClasses.h"

#include "game/skerrowin/fla/closeBtn.h"
#include "game/skerrowin/fla/dialogBulle.h"
#include "game/skerrowin/fla/dialogChoiceBlock.h"
#include "game/skerrowin/fla/dialogChoicePopup.h"
#include "game/skerrowin/fla/dialogPopUp.h"
#include "game/skerrowin/fla/hud/inventory.h"
#include "game/skerrowin/fla/inventoryItemSlider.h"
#include "game/skerrowin/fla/inventoryPopup.h"
#include "game/skerrowin/fla/itemDisplay.h"
#include "game/skerrowin/fla/reloadBtn.h"
#include "game/skerrowin/fla/textBlock.h"
#include "platform/display/MovieClip.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/tools/factory/ClassRegistry.h"

namespace skerrowin::fla {

// A new symbol class needs its own line here as well as its include; the second type is the base
// it is handed out as.
void SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry& registry) {
    using platform::display::MovieClip;
    registry.add<closeBtn, MovieClip>();
    registry.add<dialogBulle, MovieClip>();
    registry.add<dialogChoiceBlock, MovieClip>();
    registry.add<dialogChoicePopup, MovieClip>();
    registry.add<dialogPopUp, MovieClip>();
    registry.add<hud::inventory, MovieClip>();
    registry.add<inventoryItemSlider, MovieClip>();
    registry.add<inventoryPopup, MovieClip>();
    registry.add<itemDisplay, MovieClip>();
    registry.add<reloadBtn, MovieClip>();
    registry.add<textBlock, MovieClip>();
}

std::string SymbolClasses::libraryName() {
    const auto* parameters = quorvent::standard::file::configuration::Parameters::global();
    // A missing configuration and a missing entry both end as an empty string, so callers need no
    // null check.
    return parameters == nullptr ? std::string() : parameters->getValue("gui-file").value_or("");
}

} // namespace skerrowin::fla
