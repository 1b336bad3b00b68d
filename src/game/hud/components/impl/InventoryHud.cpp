/*
 * Keeps a HUD button and its badge in step with the inventory. The inventory's signals feed a list
 * of item ids whose size is the badge's number, while the button's visibility is read from the
 * inventory itself. A press empties that list and hands the pop-up to the pop-up system, which is
 * held weakly.
 */
#include "game/hud/components/impl/InventoryHud.h"

#include "game/item/Inventory.h"
#include "game/item/Item.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/ui/inventory/InventoryPopup.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/NumberToString.h"
#include "platform/text/TextField.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/gui/buttons/MobileButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/assets/Clip.h"
#include "quorvent/tools/math/Point.h"

#include <algorithm>
#include <utility>

namespace hud::components::impl {

using platform::display::MovieClip;
using quorvent::standard::layer::utils::Anchor;
using quorvent::tools::assets::Clip;

namespace {

// The error text in inventorySkin spells this name out again, so the two have to change together.
constexpr const char* symbol = "skerrowin.fla.hud.inventory";

// The symbol with the parts the button needs, or null, logged.
std::shared_ptr<MovieClip> inventorySkin() {
    auto skin = quorvent::assets::Assets::global().getMovieClip<MovieClip>(skerrowin::fla::SymbolClasses::libraryName(),
                                                                           symbol);
    const auto button = Clip::mc(skin.get(), "btnInventory");
    const auto notification = Clip::mc(skin.get(), "notif");
    // The order of the tests matters: btnInventory and notif are each checked for null before a
    // part is looked up inside them.
    if (skin == nullptr || button == nullptr || Clip::mc(button.get(), "zoneClick") == nullptr ||
        notification == nullptr || Clip::tf(notification.get(), "nbreNotif") == nullptr) {
        quorvent::monitoring::Monitoring::log(
            quorvent::monitoring::Criticality::error,
            "The inventory button cannot be shown: the symbol \"skerrowin.fla.hud.inventory\" or one of its parts "
            "\"btnInventory\", \"btnInventory.zoneClick\", \"notif\", \"notif.nbreNotif\" is missing.",
            "hud");
        return nullptr;
    }
    return skin;
}

} // namespace

// Members are initialised in the order the class declares them: m_skin comes before
// m_notification, which is looked up in it, and m_inventoryPopUp before m_inventory. The pop-up
// must copy the inventory pointer before the last initialiser moves it away, or it would be built
// with null.
InventoryHud::InventoryHud(std::shared_ptr<item::Inventory> inventory,
                           std::shared_ptr<quorvent::gui::popUp::PopUpSystem> popUpSystem)
    : HudElement("inventory", inventorySkin(),
                 std::make_shared<Anchor>(std::make_shared<quorvent::tools::math::Point>(0.98, 0.02), true),
                 Anchor::topRight()),
      m_skin(std::static_pointer_cast<MovieClip>(skin)),
      m_popupSysemRef(std::move(popUpSystem)),
      m_notification(Clip::mc(m_skin.get(), "notif")),
      m_inventoryPopUp(std::make_shared<ui::inventory::InventoryPopup>(inventory)),
      m_inventory(std::move(inventory)) {
    // The list of ids is still empty here, so items carried before this element existed are not
    // counted and the badge starts hidden.
    updateNotif();
    if (const auto button = Clip::mc(m_skin.get(), "btnInventory")) {
        // Not selectable: every press opens the inventory, the first one after a closing too.
        m_buttonInventory = std::make_unique<quorvent::gui::buttons::MobileButton>(
            button, Clip::mc(button.get(), "zoneClick"), quorvent::gui::buttons::ButtonOptions{});
        m_buttonInventory->onSelect([this] { onInventorySelect(); });
    }
    if (m_inventory != nullptr) {
        // The handlers capture this, and the shared inventory can outlive the element. Their
        // connections sit in the last declared member, which is destroyed first, before the list
        // and clips the handlers use.
        m_inventorySignals.emplace_back(m_inventory->added,
                                        [this](std::shared_ptr<const item::Item> item) { onItemAdded(item); });
        m_inventorySignals.emplace_back(m_inventory->removed,
                                        [this](std::shared_ptr<const item::Item> item) { onItemRemoved(item); });
    }
    // The signals only tell of later changes, so an inventory that already holds items needs this
    // first call.
    refreshVisiblity();
}

// Defined here because the header only forward-declares MobileButton, and the unique_ptr needs the
// complete type to delete it.
InventoryHud::~InventoryHud() = default;

// Ids are counted, not objects: two distinct items with the same id raise the badge once. Adding A
// and B shows 2, and removing A before the inventory is opened brings it to 1.
void InventoryHud::onItemAdded(const std::shared_ptr<const item::Item>& item) {
    if (std::ranges::find(m_itemIdsNotified, item->id) == m_itemIdsNotified.end()) {
        m_itemIdsNotified.push_back(item->id);
    }
    updateNotif();
    refreshVisiblity();
}

void InventoryHud::onItemRemoved(const std::shared_ptr<const item::Item>& item) {
    if (const auto found = std::ranges::find(m_itemIdsNotified, item->id); found != m_itemIdsNotified.end()) {
        m_itemIdsNotified.erase(found);
        updateNotif();
    }
    // Needed even when the id was not in the list, since removing an item already seen can still
    // empty the inventory.
    refreshVisiblity();
}

void InventoryHud::updateNotif() {
    if (m_notification == nullptr) {
        return;
    }
    if (const auto count = Clip::tf(m_notification.get(), "nbreNotif")) {
        count->setText(platform::ecma::numberToString(static_cast<double>(m_itemIdsNotified.size())));
    }
    m_notification->setVisible(!m_itemIdsNotified.empty());
}

// Reads the inventory's present state, which works from the handlers because the inventory
// dispatches after changing its list.
void InventoryHud::refreshVisiblity() {
    if (m_buttonInventory != nullptr && m_buttonInventory->getClip() != nullptr) {
        m_buttonInventory->getClip()->setVisible(m_inventory != nullptr && !m_inventory->isEmpty());
    }
}

void InventoryHud::onInventorySelect() {
    // Done before the checks below, so a press resets the badge even when no pop-up is added.
    m_itemIdsNotified.clear();
    updateNotif();
    const auto popUps = m_popupSysemRef.lock();
    // Once on the stack at a time: the one pop-up object is not put there twice.
    if (popUps == nullptr || m_inventoryPopUp->opening || m_inventoryPopUp->open || m_inventoryPopUp->closing) {
        return;
    }
    popUps->add(m_inventoryPopUp, "inventoryPopup", false);
}

} // namespace hud::components::impl
