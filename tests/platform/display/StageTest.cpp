#include "platform/display/Stage.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform::display {
namespace {

TEST(StageTest, SidesAreWholeAndNeverNegative) {
    const auto stage = std::make_shared<Stage>(1024, 768);
    EXPECT_EQ(stage->stageWidth(), 1024);
    EXPECT_EQ(stage->stageHeight(), 768);
    stage->setStageSize(-5, 600);
    EXPECT_EQ(stage->stageWidth(), 0);
    EXPECT_EQ(stage->stageHeight(), 600);
}

TEST(StageTest, EverythingBelowItReportsIt) {
    const auto stage = std::make_shared<Stage>(10, 10);
    const auto layer = std::make_shared<Sprite>();
    const auto shape = std::make_shared<Shape>();
    layer->addChild(shape);
    EXPECT_EQ(shape->stage(), nullptr);
    stage->addChild(layer);
    EXPECT_EQ(stage->stage(), stage.get());
    EXPECT_EQ(shape->stage(), stage.get());
    stage->removeChild(layer.get());
    EXPECT_EQ(shape->stage(), nullptr);
}

TEST(StageTest, TheApplicationsStageIsTheOneInstalled) {
    EXPECT_EQ(Stage::current(), nullptr);
    {
        testsupport::ScopedStage stage(800, 600);
        ASSERT_NE(Stage::current(), nullptr);
        EXPECT_EQ(Stage::current()->stageWidth(), 800);
    }
    EXPECT_EQ(Stage::current(), nullptr);
}

}  // namespace
}  // namespace platform::display
