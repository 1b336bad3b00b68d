#include "game/hud/HudSystem.h"

#include "game/hud/components/HudElement.h"
#include "game/hud/components/impl/CoordHud.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "support/HudScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using hud::components::HudElement;
using hud::components::impl::CoordHud;
using quorvent::standard::layer::utils::Anchor;

// A 40 x 20 skin.
std::shared_ptr<platform::display::Sprite> box() {
    auto skin = std::make_shared<platform::display::Sprite>();
    skin->graphics().beginFill(0x123456);
    skin->graphics().drawRect(0, 0, 40, 20);
    skin->graphics().endFill();
    return skin;
}

class HudSystemTest : public testing::Test {
protected:
    std::shared_ptr<HudElement> add(const std::string& name, const std::shared_ptr<Anchor>& anchor = nullptr,
                                    const std::shared_ptr<Anchor>& pivot = nullptr) {
        auto element = std::make_shared<HudElement>(name, box(), anchor, pivot);
        hud.hud->createHudElement(element, name + "-entity");
        return element;
    }

    testsupport::HudScreens hud;
};

TEST_F(HudSystemTest, ElementsAreShownInArrivalOrderPlacedFoundAndTakenAway) {
    const auto first = add("first", Anchor::botRight(), Anchor::botRight());
    const auto second = add("second", Anchor::center(), Anchor::center());
    auto& layer = *hud.layer->layer;
    EXPECT_LT(layer.getChildIndex(first->skin.get()), layer.getChildIndex(second->skin.get()));
    EXPECT_DOUBLE_EQ(first->skin->x(), 800 - 40);
    EXPECT_DOUBLE_EQ(first->skin->y(), 600 - 20);
    EXPECT_DOUBLE_EQ(second->skin->x(), 400 - 20);
    EXPECT_EQ(hud.hud->getHudElement("second"), second.get());
    EXPECT_EQ(hud.hud->getHudElement("third"), nullptr);
    hud.hud->show(false);
    EXPECT_FALSE(first->skin->visible());
    EXPECT_FALSE(second->skin->visible());
    hud.hud->removeAll();
    EXPECT_FALSE(layer.contains(first->skin.get()));
    EXPECT_EQ(hud.hud->getHudElement("second"), nullptr);
    // The inventory button went with them.
    EXPECT_EQ(hud.screens.game.engine().getEntity("inventoryHudEnt"), nullptr);
}

TEST_F(HudSystemTest, ANewAnchorPlacesAtOnceAndANewPivotShiftsBackByItsPoint) {
    const auto element = add("moved", Anchor::topLeft());
    EXPECT_DOUBLE_EQ(element->skin->x(), 0);
    // In the parent's drawn area, as it is.
    const double width = hud.layer->layer->width();
    const double height = hud.layer->layer->height();
    element->setAnchor(Anchor::center());
    EXPECT_DOUBLE_EQ(element->skin->x(), width / 2);
    EXPECT_DOUBLE_EQ(element->skin->y(), height / 2);
    element->setPivot(Anchor::botRight());
    EXPECT_DOUBLE_EQ(element->skin->x(), width / 2 - 40);
    EXPECT_DOUBLE_EQ(element->skin->y(), height / 2 - 20);
    // Both are kept for the next placement.
    hud.screens.game.esm().layerSystem->forceResize();
    hud.screens.frame();
    EXPECT_DOUBLE_EQ(element->skin->x(), 400 - 40);
    EXPECT_DOUBLE_EQ(element->skin->y(), 300 - 20);
}

TEST_F(HudSystemTest, TheDebugZoneIsAHiddenBoxOfTheSkinsSize) {
    const auto element = add("boxed");
    const auto zone = element->skin->getChildByName(HudElement::debugZoneName);
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->visible());
    EXPECT_DOUBLE_EQ(zone->width(), 40);
    EXPECT_DOUBLE_EQ(zone->height(), 20);
}

TEST_F(HudSystemTest, TheCoordinatesAreTruncatedTowardZeroAtThreeDecimals) {
    const std::vector<std::pair<double, std::string>> cases{
        {12.3456, "12.345"}, {6.7, "6.7"}, {-3.4567, "-3.456"}, {0.0009, "0"}, {400, "400"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CoordHud::convertFloat(value), text) << value;
    }
}

TEST_F(HudSystemTest, TheReadOutIsAStripInTheBottomLeftCornerThatFollowsThePointer) {
    const auto coords = std::make_shared<CoordHud>();
    auto entity = std::make_shared<quorvent::core::entity::Entity>("coords-debug");
    entity->add<HudElement>(coords);
    hud.screens.game.engine().addEntity(entity);
    hud.screens.frame();
    const auto bounds = coords->skin->getBounds(*hud.layer->layer);
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.y, 600 - 30);
    EXPECT_DOUBLE_EQ(bounds.width, 300);
    auto& pointer = *hud.screens.game.esm().interactionSystem->getScenePointer();
    pointer.isOnScene = true;
    pointer.data->x = 12.3456;
    pointer.data->y = 6.7;
    coords->update(0);
    EXPECT_EQ(coords->textField()->text(), "x : 12.345; y = 6.7");
    pointer.isOnScene = false;
    coords->update(0);
    EXPECT_EQ(coords->textField()->text(), "");
    hud.screens.game.engine().removeEntity(entity);
    EXPECT_FALSE(hud.layer->layer->contains(coords->skin.get()));
}

} // namespace
