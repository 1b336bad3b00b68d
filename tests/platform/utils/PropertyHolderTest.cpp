/*
 * Looks up properties of display objects by name at run time and turns the values into text. A
 * lookup has three outcomes that callers must tell apart: no such property (an empty optional), a
 * property that is null (`std::monostate`), and a value.
 */
#include "platform/utils/PropertyHolder.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace platform::utils {
namespace {

TEST(PropertyHolderTest, DisplayObjectsReadTheirPublicPropertiesByName) {
    MainLoop loop;
    loop.setFrameRate(60);
    auto stage = std::make_shared<display::Stage>(loop);
    auto sprite = std::make_shared<display::Sprite>();
    sprite->setName("hero");
    sprite->setX(12.5);

    // Off the stage the property still exists, with null as its value, unlike the unknown names
    // further down.
    EXPECT_EQ(sprite->getPublicProperty("stage"), PropertyValue(std::monostate{}));
    stage->addChild(sprite);
    const auto stageValue = sprite->getPublicProperty("stage");
    ASSERT_TRUE(stageValue.has_value());
    // The value holds a plain pointer to the stage, valid here because `stage` keeps the object
    // alive.
    const auto* holder = std::get<const PropertyHolder*>(*stageValue);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(propertyText(*holder->getPublicProperty("frameRate")), "60");
    EXPECT_EQ(propertyText(*holder->getPublicProperty("name")), "");
    EXPECT_EQ(propertyText(*sprite->getPublicProperty("x")), "12.5");
    EXPECT_EQ(propertyText(*sprite->getPublicProperty("visible")), "true");
    EXPECT_EQ(propertyText(*sprite->getPublicProperty("name")), "hero");
    EXPECT_EQ(propertyText(*stageValue), "[object Object]");
    // `frameRate` belongs to the stage, and the sprite doesn't pass the lookup on to it.
    EXPECT_FALSE(sprite->getPublicProperty("frameRate").has_value());
    EXPECT_FALSE(sprite->getPublicProperty("").has_value());
    EXPECT_EQ(propertyText(PropertyValue(std::nan(""))), "NaN");
    EXPECT_EQ(propertyText(PropertyValue()), "null");
}

} // namespace
} // namespace platform::utils
