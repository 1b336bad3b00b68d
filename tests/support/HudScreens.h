/*
 * Puts the inventory button on a real HUD layer and lets a test click it. The constructor builds
 * from the outside in: layer, HUD system, item library and inventory, then the button on its
 * entity, and it runs one frame last. A test reaches each part through the public members, and a
 * click goes as two mouse events to the button's zone. The destructor takes the entity and then
 * the system out of the engine that `screens` owns.
 */
#pragma once

#include "game/hud/HudSystem.h"
#include "game/hud/components/HudElement.h"
#include "game/hud/components/impl/InventoryHud.h"
#include "game/item/Inventory.h"
#include "game/item/Item.h"
#include "game/item/ItemLibrary.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/GameScreens.h"

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// The game's screens with the HUD as the application makes it: the layer "hudLayer", the HUD system and
// the inventory button on an entity, over an empty inventory.
class HudScreens {
public:
    HudScreens() {
        auto& layers = *screens.game.esm().layerSystem;
        layer = layers.create(
            "hudLayer", 12,
            {.utilityWidth = Application::screenUtilityWidth, .utilityHeight = Application::screenUtilityHeigth});
        hud = std::make_shared<hud::HudSystem>(layer);
        screens.game.engine().addSystem(*hud, 80);
        screens.app.itemLib = std::make_shared<item::ItemLibrary>();
        // The application and the button point at the same inventory object, so what a test puts
        // in `inventory` is there for both.
        screens.app.inventory = inventory;
        button = std::make_shared<hud::components::impl::InventoryHud>(inventory, screens.game.esm().popupSystem);
        entity->add<hud::components::HudElement>(button);
        screens.game.engine().addEntity(entity);
        screens.frame();
    }
    ~HudScreens() {
        // A test may have taken the entity out itself; it then has no engine and is not removed
        // again.
        if (entity->engine() != nullptr) {
            screens.game.engine().removeEntity(entity);
        }
        screens.game.engine().removeSystem(*hud);
    }
    // A copy would share the entity and the system, and its destructor would remove them a second
    // time.
    HudScreens(const HudScreens&) = delete;
    HudScreens& operator=(const HudScreens&) = delete;

    static std::shared_ptr<const item::Item> item(const std::string& id, std::optional<std::string> desc = {}) {
        return std::make_shared<const item::Item>(id, "Name of " + id, std::move(desc), std::nullopt);
    }
    // A press and a release on a button's click zone, the child "zoneClick" of its clip.
    static void press(const platform::display::DisplayObjectContainer& button) {
        // The events are dispatched on the zone itself, so no pointer position is involved. The
        // clip must have the child, as the result is used at once.
        const auto zone = quorvent::tools::assets::Clip::mc(&button, "zoneClick");
        platform::events::MouseEvent down(platform::events::MouseEvent::MOUSE_DOWN);
        zone->dispatchEvent(down);
        platform::events::MouseEvent up(platform::events::MouseEvent::MOUSE_UP);
        zone->dispatchEvent(up);
    }
    void pressInventory() { press(*quorvent::tools::assets::Clip::mc(button->skin.get(), "btnInventory")); }

    // Declared first, so it is destroyed last, after the parts that were registered with it.
    GameScreens screens;
    std::shared_ptr<quorvent::standard::layer::components::DisplayLayer> layer;
    std::shared_ptr<hud::HudSystem> hud;
    std::shared_ptr<item::Inventory> inventory = std::make_shared<item::Inventory>();
    std::shared_ptr<hud::components::impl::InventoryHud> button;
    std::shared_ptr<quorvent::core::entity::Entity> entity =
        std::make_shared<quorvent::core::entity::Entity>("inventoryHudEnt");
};

} // namespace testsupport
