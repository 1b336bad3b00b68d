/*
 * Builds two nested clips, each around a child named by a dotted path such as "notif.nbreNotif",
 * then fills the one-frame symbol.
 */
#include "game/skerrowin/fla/hud/inventory.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "platform/text/TextField.h"

namespace skerrowin::fla::hud {

inventory::inventory() {
    const SymbolArt art("hud.inventory");
    notif = art.clip("notif", 1, {art.textField("notif.nbreNotif")});
    btnInventory = art.clip("btnInventory", 8, {art.clip("btnInventory.zoneClick")});
    art.fill(*this, 1, {btnInventory, notif});
}

} // namespace skerrowin::fla::hud
