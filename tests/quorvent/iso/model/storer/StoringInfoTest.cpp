/*
 * Checks the StoringType constants and the life of a StoringInfo, from init to release, called
 * directly or through the pool. Two states of its map of additional values are kept apart: init
 * gives a new map without entries, while release leaves the info with no map.
 */
#include "quorvent/iso/model/storer/StoringInfo.h"
#include "quorvent/iso/model/storer/StoringType.h"
#include "quorvent/tools/container/Pool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvent::iso::model::storer {
namespace {

// Each index must equal the place in the list, from 0 for frame to 5 for other, so reordering the
// constants fails here.
TEST(StoringType, KeepsItsIndicesAndNamesInOrder) {
    const StoringType* values[] = {&StoringType::frame,       &StoringType::angle,  &StoringType::anim,
                                   &StoringType::spritesheet, &StoringType::speech, &StoringType::other};
    const char* names[] = {"frame", "angle", "anim", "spritesheet", "speech", "other"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(values[i]->index(), i);
        EXPECT_EQ(values[i]->toString(), names[i]);
    }
    EXPECT_EQ(StoringType::frame, StoringType::frame);
    EXPECT_FALSE(StoringType::frame == StoringType::angle);
}

// The second init runs on a used info and omits the element, so body or the old filename would
// show if they were left over.
TEST(StoringInfo, InitSetsEveryFieldAndANewEmptyMap) {
    StoringInfo info;
    EXPECT_TRUE(std::isnan(info.angleDegree));
    info.init(StoringType::angle, "png", false, 3, 45, "walk", "body");
    info.setAdditional("filename", "a.png");
    StoringInfo& same = info.init(StoringType::frame, "swf", true, 2, 90, "idle");
    EXPECT_EQ(&same, &info);
    EXPECT_EQ(*info.type, StoringType::frame);
    EXPECT_EQ(info.suffix, "swf");
    EXPECT_TRUE(info.isColor);
    EXPECT_EQ(info.frame, 2);
    EXPECT_DOUBLE_EQ(info.angleDegree, 90);
    EXPECT_EQ(info.animation, "idle");
    EXPECT_EQ(info.element, "");
    EXPECT_TRUE(info.hasAdditional());
    EXPECT_FALSE(info.getAdditional("filename").has_value());
}

TEST(StoringInfo, AdditionalValuesLiveUntilRelease) {
    StoringInfo info;
    info.init(StoringType::spritesheet, "png", true, -1, -1, "idle", "body");
    EXPECT_FALSE(info.getAdditional("missing").has_value());
    info.setAdditional("filename", "color/body/idle/atlas.png");
    EXPECT_EQ(info.getAdditional("filename"), "color/body/idle/atlas.png");
    info.release();
    EXPECT_FALSE(info.hasAdditional());
    // Asking without a map is allowed and gives nothing, just as an unknown key does.
    EXPECT_FALSE(info.getAdditional("filename").has_value());
}

TEST(StoringInfo, ThePoolReleaseDropsTheMapOfAReusedInfo) {
    auto info = tools::container::Pool::get<StoringInfo>();
    info->init(StoringType::spritesheet, "png", true, -1, -1, "idle", "body");
    info->setAdditional("filename", "x");
    StoringInfo* address = info.get();
    tools::container::Pool::release(info);
    auto again = tools::container::Pool::get<StoringInfo>();
    // The pool has to hand back the same object, or the next check would look at one that never
    // had a map.
    ASSERT_EQ(again.get(), address);
    EXPECT_FALSE(again->hasAdditional());
    tools::container::Pool::release(again);
}

} // namespace
} // namespace quorvent::iso::model::storer
