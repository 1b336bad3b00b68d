/*
 * Checks a model made of named elements that share one animation layout, and a container that
 * keeps such composed models by name. Questions about the layout are answered by the first element
 * in the order set, while frames are fetched and filled per element name. Adding an element to the
 * container makes the composed model it needs or reuses the one already there. A recording log
 * lets the failing paths be checked by their messages as well as by their results.
 */
#include "quorvent/iso/model/ComposedModel.h"

#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/CompModelContainer.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model {
namespace {

using testsupport::RecordingLog;
using testsupport::frames::frameModel;
using testsupport::frames::ImageElements;
using testsupport::frames::ImageModel;
using testsupport::frames::solidImage;
using Names = std::vector<std::string>;

// Elements "Body", then "Head", then "Hat", each "Idle" (2 frames, 4 directions) then "Walk" (3 frames,
// 2 directions): 14 frames.
class Elements : public testing::Test {
protected:
    Elements() {
        for (const char* name : {"Body", "Head", "Hat"}) {
            // Each name gets a model of its own with an equal layout; one index can then address
            // the matching frame in every element.
            composed.set(name, frameModel({{"Idle", 2, 4}, {"Walk", 3, 2}}));
        }
    }

    RecordingLog log;
    ImageElements composed;
};

TEST_F(Elements, FramesOfTheNamedElementsComeInTheOrderAsked) {
    const auto head = solidImage(1, 1, 0xFF000001u);
    const auto body = solidImage(1, 1, 0xFF000002u);
    composed.setData("Head", 5, head);
    composed.setData("Body", 5, body);
    // The names are asked in the reverse of the order set, so the result can only be right if it
    // follows the request.
    const auto frames = composed.getDataElements({"Head", "Body"}, 5);
    ASSERT_EQ(frames.size(), 2u);
    // The element's own frame object is returned, not a copy, so changes made through it reach the
    // element.
    EXPECT_EQ(frames[0], composed.get("Head")->getData(5));
    EXPECT_EQ(frames[0]->datas, head);
    EXPECT_EQ(frames[1]->datas, body);
    EXPECT_TRUE(composed.getDataElements({}, 5).empty());
    EXPECT_FALSE(composed.get("Hat")->hasData(5));
}

TEST_F(Elements, SettingDataKeepsTheOffsets) {
    composed.get("Hat")->setDataOffset(3, 4, -7);
    composed.setData("Hat", 3, solidImage(1, 1, 0xFF000001u));
    EXPECT_EQ(composed.get("Hat")->getData(3)->getOffsetY(), -7);
}

TEST_F(Elements, ANameThatIsNotAnElementGivesNoFrame) {
    const auto frames = composed.getDataElements({"Cape", "Body"}, 0);
    ASSERT_EQ(frames.size(), 2u);
    // An unknown name keeps its slot as null, which leaves the result aligned with the names;
    // callers must check each frame before use.
    EXPECT_EQ(frames[0], nullptr);
    EXPECT_NE(frames[1], nullptr);
    EXPECT_TRUE(log.mentions("error", "\"Cape\""));
    // Nothing is expected afterwards: the call only has to return without failing.
    composed.setData("Cape", 0, solidImage(1, 1, 0xFF000001u));
}

TEST_F(Elements, LayoutIsThatOfEveryElement) {
    EXPECT_EQ(composed.getIAM(), composed.get("Body"));
    for (const char* name : {"Body", "Head", "Hat"}) {
        EXPECT_EQ(composed.getDataIndex("Walk", 1, 2), composed.get(name)->getDataIndex("Walk", 1, 2)) << name;
    }
    // "Idle" takes 2 * 4 = 8 frames, so direction 1, frame 2 of "Walk" is 8 + 1 * 3 + 2 = 13, the
    // last of the 14.
    EXPECT_EQ(composed.getDataIndex("Walk", 1, 2), 13);
    EXPECT_EQ(composed.getAnimInfo("Walk"), composed.get("Body")->getAnimInfo("Walk"));
    EXPECT_EQ(composed.getAnimInfo("Run"), nullptr);
    EXPECT_EQ(composed.getAnimInfos().size(), 2u);
    const auto animation = composed.buildAnimation(8);
    EXPECT_EQ(animation->fps, 8);
    // The length counts the frames of one direction, so it is 3 and not 6.
    EXPECT_EQ(animation->getAnimLength("Walk"), 3);
}

TEST_F(Elements, AnUnknownAnimationIsLoggedByTheElement) {
    EXPECT_EQ(composed.getDataIndex("Run", 0, 0), -1);
    EXPECT_TRUE(log.contains("error", "Animation \"Run\" doesn't exists in this IsoAssetModel, returning -1."));
}

TEST_F(Elements, KeepsElementsInTheOrderSet) {
    EXPECT_EQ(composed.keys(), (Names{"Body", "Head", "Hat"}));
    const auto replacement = frameModel({{"Idle", 2, 4}, {"Walk", 3, 2}});
    composed.set("Head", replacement);
    // Replacing an element keeps its place in the order.
    EXPECT_EQ(composed.keys(), (Names{"Body", "Head", "Hat"}));
    EXPECT_EQ(composed.get("Head"), replacement);
    EXPECT_TRUE(composed.remove("Body"));
    EXPECT_FALSE(composed.remove("Body"));
    EXPECT_FALSE(composed.exists("Body"));
    // With "Body" gone, "Head" is the first element and now answers for the layout.
    EXPECT_EQ(composed.getIAM(), replacement);
}

TEST(ComposedModel, WithoutElementHasNoLayout) {
    RecordingLog log;
    const ImageElements empty;
    EXPECT_EQ(empty.getIAM(), nullptr);
    EXPECT_EQ(empty.getAnimInfo("Idle"), nullptr);
    EXPECT_TRUE(empty.getAnimInfos().empty());
    // There is no empty animation to fall back on, so callers have to expect null.
    EXPECT_EQ(empty.buildAnimation(), nullptr);
    EXPECT_EQ(empty.getDataIndex("Idle", 0, 0), -1);
    EXPECT_TRUE(log.mentions("error", "without element"));
}

using ImageContainer = CompModelContainer<display::img::ImageInterface>;

TEST(CompModelContainer, AddingAnElementMakesItsComposedModel) {
    ImageContainer container;
    const auto a = std::make_shared<ImageModel>();
    container.addIAM("M", "B", a);
    ASSERT_NE(container.get("M"), nullptr);
    EXPECT_EQ(container.get("M")->keys(), (Names{"B"}));
    EXPECT_EQ(container.getIAM("M", "B"), a);
    EXPECT_EQ(container.getIAM("N", "B"), nullptr);
    EXPECT_EQ(container.getIAM("M", "C"), nullptr);
    // The lookup of "N" above created no entry; only adding does.
    EXPECT_EQ(container.get("N"), nullptr);
}

TEST(CompModelContainer, LaterAdditionsReplace) {
    ImageContainer container;
    container.addIAM("M", "B", std::make_shared<ImageModel>());
    const auto composed = container.get("M");
    const auto c = std::make_shared<ImageModel>();
    container.addIAM("M", "B", c);
    // The composed model itself stays, so whoever already holds it sees the new element.
    EXPECT_EQ(container.get("M"), composed);
    EXPECT_EQ(container.getIAM("M", "B"), c);
    EXPECT_EQ(composed->keys().size(), 1u);
    const auto d = std::make_shared<ImageElements>();
    container.add("M", d);
    EXPECT_EQ(container.get("M"), d);
    // Adding a whole composed model replaces the former one with its elements; the two are not
    // merged.
    EXPECT_EQ(container.getIAM("M", "B"), nullptr);
}

TEST(CompModelContainer, AnElementGoesIntoANewModelWhereNoneWasAdded) {
    ImageContainer container;
    // The name now stands for a null model, which addIAM must treat as absent instead of calling
    // through it.
    container.add("M", nullptr);
    container.addIAM("M", "B", std::make_shared<ImageModel>());
    ASSERT_NE(container.get("M"), nullptr);
    EXPECT_NE(container.getIAM("M", "B"), nullptr);
}

TEST(CompModelContainer, HoldsDepthMapsAlike) {
    CompModelContainer<composition::utils::zmap::ZMap> container;
    auto maps = std::make_shared<IsoAssetModel<composition::utils::zmap::ZMap>>();
    // One frame in one direction, so that index 0 exists for setData to fill.
    maps->addAnim("Idle", 1, 1);
    const auto map = std::make_shared<composition::utils::zmap::ZMap>();
    container.addIAM("M", "Body", maps);
    container.get("M")->setData("Body", 0, map);
    EXPECT_EQ(container.get("M")->getDataElements({"Body"}, 0).at(0)->datas, map);
}

} // namespace
} // namespace quorvent::iso::model
