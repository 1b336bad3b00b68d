/*
 * Checks a model that keeps the frames of its named animations in one vector, with a record per
 * animation for its start index, length and number of directions. A frame lies at start +
 * direction * length + frame, so deleting or dividing an animation must move frames and records
 * together. Requests with unknown or used names, negative sizes or indexes out of range are
 * refused and leave the layout as it was. Frames given up go back, emptied, to a pool shared by
 * all models.
 */
#include "quorvent/iso/model/IsoAssetModel.h"

#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model {
namespace {

using testsupport::RecordingLog;
using testsupport::frames::frameModel;
using testsupport::frames::ImageModel;
using testsupport::frames::solidImage;
using tools::container::Pool;
using Image = display::img::ImageInterface;
using Images = std::vector<std::shared_ptr<Image>>;

// One distinct image per frame, so that a frame's place is told by what it holds.
Images markFrames(ImageModel& model) {
    // The result lines up with the frames: images[i] is what frame i held before the test moves
    // anything.
    Images images;
    for (std::int32_t i = 0; i < model.getDataNb(); ++i) {
        images.push_back(solidImage(1, 1, 0xFF000000u + static_cast<std::uint32_t>(i)));
        model.setData(i, images.back());
    }
    return images;
}

// "W": 8 frames in 4 directions (0-31); "S": 1 frame in 4 directions (32-35).
class WalkStand : public testing::Test {
protected:
    void SetUp() override {
        // The pool is static and outlives each test, so frames left by another one would falsify
        // the counts of returned frames. A failed assertion here also keeps the test body from
        // running.
        Pool::clear();
        ASSERT_TRUE(model->addAnim("W", 8, 4));
        ASSERT_TRUE(model->addAnim("S", 1, 4));
    }
    void TearDown() override { Pool::clear(); }

    RecordingLog log;
    std::shared_ptr<ImageModel> model = std::make_shared<ImageModel>();
};

TEST_F(WalkStand, LaysAnimationsOutOneAfterTheOther) {
    EXPECT_EQ(model->getAnimInfo("W")->index, 0);
    EXPECT_EQ(model->getAnimInfo("S")->index, 32);
    EXPECT_EQ(model->getDataNb(), 36);
    EXPECT_EQ(model->getAnimNb(), 2);
    EXPECT_EQ(std::ssize(model->getDatas()), 36);
    // The direction comes before the frame: 2 * 8 + 3 = 19. For "S" it is 32 + 3 * 1 = 35.
    EXPECT_EQ(model->getDataIndex("W", 2, 3), 19);
    EXPECT_EQ(model->getDataIndex("S", 3, 0), 35);
    EXPECT_EQ(model->getAnimNames(), (std::vector<std::string>{"W", "S"}));
    // Each index has its frame object from the start, and only the data are absent; offsets can
    // therefore be set before any image.
    for (const auto& frame : model->getDatas()) {
        EXPECT_NE(frame, nullptr);
    }
}

TEST_F(WalkStand, RefusesAnAnimationNameAlreadyUsed) {
    EXPECT_FALSE(model->addAnim("W", 8, 4));
    EXPECT_TRUE(log.contains("warning", "Animation \"W\" already exists in IsoAssetModel, skipping addAnim."));
    EXPECT_EQ(log.entries().at(0).flag1, "AssetModel");
    EXPECT_EQ(model->getDataNb(), 36);
    EXPECT_EQ(model->getAnimNb(), 2);
}

TEST_F(WalkStand, RefusesNegativeSizes) {
    // Length times directions would be -4 here and would pull the end of the vector back, so
    // either size being negative is enough to refuse.
    EXPECT_FALSE(model->addAnim("R", -1, 4));
    EXPECT_FALSE(model->addAnim("R", 2, -4));
    EXPECT_EQ(model->getDataNb(), 36);
    EXPECT_FALSE(model->hasAnim("R"));
    EXPECT_TRUE(log.mentions("warning", "Animation \"R\""));
}

TEST_F(WalkStand, UnknownAnimationHasNoIndex) {
    EXPECT_EQ(model->getDataIndex("R", 0, 0), -1);
    EXPECT_TRUE(log.contains("error", "Animation \"R\" doesn't exists in this IsoAssetModel, returning -1."));
    EXPECT_EQ(log.entries().at(0).flag1, "AssetModel");
}

TEST_F(WalkStand, DeletingAnAnimationMovesTheLaterOnesDown) {
    // Taken before the deletion to show that the same object moves from 35 to 35 - 32 = 3.
    const auto standFrame = model->getData(35);
    const auto walkFrame = model->getData(0);
    // The frame needs data first, or finding it empty later would prove nothing.
    walkFrame->datas = solidImage(1, 1, 0xFFFFFFFFu);
    model->deleteAnim("W");
    EXPECT_EQ(model->getDataNb(), 4);
    EXPECT_EQ(std::ssize(model->getDatas()), 4);
    EXPECT_EQ(model->getAnimNb(), 1);
    EXPECT_FALSE(model->hasAnim("W"));
    EXPECT_EQ(model->getAnimInfo("S")->index, 0);
    EXPECT_EQ(model->getDataIndex("S", 3, 0), 3);
    EXPECT_EQ(model->getData(3), standFrame);
    // The deleted frames were emptied and given back.
    EXPECT_EQ(walkFrame->datas, nullptr);
    // All 8 * 4 = 32 frames of "W" are back in the pool that belongs to this frame type.
    EXPECT_EQ(std::ssize(Pool::getPool(tools::container::classKey<ImageModel::Frame>())), 32);
}

TEST_F(WalkStand, DeletingAnUnknownAnimationChangesNothing) {
    model->deleteAnim("R");
    EXPECT_EQ(model->getDataNb(), 36);
    EXPECT_EQ(model->getAnimNb(), 2);
}

TEST_F(WalkStand, DeletingTheLastAnimationKeepsTheEarlierInPlace) {
    // This is the last frame before the deleted block, where a range starting one too early would
    // show.
    const auto walkFrame = model->getData(31);
    model->deleteAnim("S");
    EXPECT_EQ(model->getDataNb(), 32);
    EXPECT_EQ(model->getAnimInfo("W")->index, 0);
    EXPECT_EQ(model->getData(31), walkFrame);
}

TEST_F(WalkStand, RenamingKeepsTheFrames) {
    const auto record = model->getAnimInfo("S");
    ASSERT_TRUE(model->renameAnim("S", "R"));
    EXPECT_FALSE(model->hasAnim("S"));
    // The record moves to the new name as it is, so pointers to it stay valid.
    EXPECT_EQ(model->getAnimInfo("R"), record);
    EXPECT_EQ(record->name, "R");
    EXPECT_EQ(model->getDataIndex("R", 3, 0), 35);
    ImageModel copy;
    // The name exists both as the key and inside the record; a copy made now must see the new one
    // whichever it reads.
    copy.simpleCopy(*model);
    EXPECT_TRUE(copy.hasAnim("R"));
}

TEST_F(WalkStand, RenamingRefusesUnknownAndUsedNames) {
    // Taking over a used name would lose the record of "W", so the renaming is refused.
    EXPECT_FALSE(model->renameAnim("S", "W"));
    EXPECT_FALSE(model->renameAnim("R", "T"));
    EXPECT_TRUE(model->hasAnim("S"));
    EXPECT_EQ(model->getAnimInfo("S")->name, "S");
}

TEST_F(WalkStand, AnimOffsetsThenAGlobalOffsetRoundHalvesUp) {
    // A different offset outside the block shows that setAnimOffsets stays within "S".
    model->setDataOffset(0, 1, 2);
    model->setAnimOffsets("S", 10, -5);
    for (std::int32_t i = 32; i < 36; ++i) {
        EXPECT_EQ(model->getData(i)->getOffsetX(), 10) << i;
        EXPECT_EQ(model->getData(i)->getOffsetY(), -5) << i;
    }
    EXPECT_EQ(model->getData(0)->getOffsetX(), 1);
    model->addGlobalOffset(0.5, 0.5);
    for (std::int32_t i = 32; i < 36; ++i) {
        EXPECT_EQ(model->getData(i)->getRealOffsetX(), 10.5) << i;
        EXPECT_EQ(model->getData(i)->getRealOffsetY(), -4.5) << i;
        // Halves go up, not away from zero: 10.5 becomes 11, but -4.5 becomes -4. The real offsets
        // keep the fraction.
        EXPECT_EQ(model->getData(i)->getOffsetX(), 11) << i;
        EXPECT_EQ(model->getData(i)->getOffsetY(), -4) << i;
    }
    EXPECT_EQ(model->getData(0)->getRealOffsetX(), 1.5);
    EXPECT_EQ(model->getData(0)->getOffsetY(), 3);
}

TEST_F(WalkStand, AnimDataFillTheBlockInFrameOrder) {
    const Images images{solidImage(1, 1, 0xFF000001u), solidImage(1, 1, 0xFF000002u)};
    model->setAnimData("S", images);
    EXPECT_EQ(model->getData(32)->datas, images[0]);
    EXPECT_EQ(model->getData(33)->datas, images[1]);
    // Two images fill only the first two of four frames; the frames after them and before the
    // block stay empty.
    EXPECT_FALSE(model->hasData(34));
    EXPECT_FALSE(model->hasData(31));
    // An empty list fills nothing, and it does not clear what is there either.
    model->setAnimData("S", {});
    EXPECT_TRUE(model->hasData(32));
}

TEST_F(WalkStand, AnimDataBeyondTheBlockAreDropped) {
    const Images images(5, solidImage(1, 1, 0xFF000001u));
    // "T" occupies index 36, right behind "S", so a fifth image written past the block would land
    // in a frame that exists and be noticed.
    ASSERT_TRUE(model->addAnim("T", 1, 1));
    model->setAnimData("S", images);
    EXPECT_TRUE(model->hasData(35));
    EXPECT_FALSE(model->hasData(36));
    EXPECT_TRUE(log.mentions("warning", "dropping the rest"));
}

TEST_F(WalkStand, AnUnknownNameChangesNoDataOrOffset) {
    model->setAnimData("R", {solidImage(1, 1, 0xFF000001u)});
    model->setAnimOffsets("R", 3, 3);
    for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
        EXPECT_FALSE(model->hasData(i));
    }
    // One message per call, not one per frame.
    EXPECT_EQ(log.count("error", "Animation \"R\" doesn't exists in this IsoAssetModel, skipping setAnimData."), 1u);
    EXPECT_EQ(log.count("error", "Animation \"R\" doesn't exists in this IsoAssetModel, skipping setAnimOffsets."), 1u);
}

TEST_F(WalkStand, FramesOutsideTheVectorAreNone) {
    EXPECT_EQ(model->getData(-1), nullptr);
    EXPECT_EQ(model->getData(36), nullptr);
    EXPECT_FALSE(model->hasData(36));
    // Writes out of range are dropped; they do not lengthen the vector.
    model->setData(36, solidImage(1, 1, 0xFF000001u));
    model->setDataOffset(-1, 1, 1);
    EXPECT_EQ(model->getDataNb(), 36);
}

TEST_F(WalkStand, ASimpleCopyHasTheLayoutWithoutData) {
    markFrames(*model);
    // An angle other than the starting value is needed to see that it is copied too.
    model->getAnimInfo("S")->setStartAngle(45);
    ImageModel copy;
    // The copy's own layout has to go first; kept, it would make 4 + 36 = 40 frames.
    copy.addAnim("Old", 2, 2);
    copy.simpleCopy(*model);
    EXPECT_EQ(copy.getDataNb(), 36);
    EXPECT_EQ(copy.getAnimNb(), 2);
    EXPECT_FALSE(copy.hasAnim("Old"));
    for (const auto& name : {"W", "S"}) {
        const auto source = model->getAnimInfo(name);
        const auto copied = copy.getAnimInfo(name);
        ASSERT_NE(copied, nullptr) << name;
        // Records and frames are new objects, so changing the copy later cannot reach the source.
        EXPECT_NE(copied, source);
        EXPECT_EQ(copied->index, source->index);
        EXPECT_EQ(copied->length, source->length);
        EXPECT_EQ(copied->angles, source->angles);
        EXPECT_EQ(copied->m_startAngle, source->m_startAngle);
    }
    for (std::int32_t i = 0; i < 36; ++i) {
        EXPECT_FALSE(copy.hasData(i)) << i;
        EXPECT_NE(copy.getData(i), model->getData(i)) << i;
    }
}

TEST_F(WalkStand, ASimpleCopyOfItselfKeepsItsLayout) {
    markFrames(*model);
    // Source and target are one object here, so emptying the target before reading the layout
    // would lose it. The data are still dropped, as in any simple copy.
    model->simpleCopy(*model);
    EXPECT_EQ(model->getDataNb(), 36);
    EXPECT_EQ(model->getAnimNames(), (std::vector<std::string>{"W", "S"}));
    EXPECT_FALSE(model->hasData(0));
}

TEST_F(WalkStand, ClearingDataKeepsFramesOffsetsAndAnimations) {
    markFrames(*model);
    model->setDataOffset(5, 2, 3);
    const auto frame = model->getData(5);
    model->clearDatas();
    // Only the data go: the frame object, its offsets and the records remain in use.
    EXPECT_EQ(model->getData(5), frame);
    EXPECT_FALSE(model->hasData(5));
    EXPECT_EQ(frame->getOffsetY(), 3);
    EXPECT_EQ(model->getAnimNb(), 2);
}

TEST_F(WalkStand, DisposingGivesEverythingBackAndInitMakesItUsable) {
    markFrames(*model);
    const auto frame = model->getData(0);
    model->dispose();
    // A count of -1 marks a disposed model, which refuses addAnim until init has been called.
    EXPECT_EQ(model->getDataNb(), -1);
    EXPECT_EQ(model->getAnimNb(), -1);
    EXPECT_EQ(frame->datas, nullptr);
    EXPECT_FALSE(model->addAnim("W", 1, 1));
    // The second call must not give the frames back again; the pool would then hold more than the
    // 36 counted below.
    model->dispose();
    EXPECT_EQ(std::ssize(Pool::getPool(tools::container::classKey<ImageModel::Frame>())), 36);
    model->init();
    EXPECT_TRUE(model->addAnim("W", 1, 1));
    EXPECT_EQ(model->getDataNb(), 1);
}

TEST_F(WalkStand, BuildsAnAnimationOfItsNamesAndLengths) {
    const auto animation = model->buildAnimation(12);
    EXPECT_EQ(animation->fps, 12);
    EXPECT_TRUE(animation->exists("W"));
    // The length is that of one direction, 8, and not the 32 frames of the block.
    EXPECT_EQ(animation->getAnimLength("W"), 8);
    EXPECT_EQ(animation->getAnimLength("S"), 1);
    // Without an argument the speed is 15 frames per second.
    EXPECT_EQ(model->buildAnimation()->fps, 15);
}

// "A": 4 frames in 2 directions (0-7), "B": 3 frames in 1 direction (8-10).
class Divide : public testing::Test {
protected:
    // Marked before any division, so images keeps the original order to compare with.
    void SetUp() override { images = markFrames(*model); }

    RecordingLog log;
    std::shared_ptr<ImageModel> model = frameModel({{"A", 4, 2}, {"B", 3, 1}});
    Images images;
};

TEST_F(Divide, RegroupsEachDirectionIntoTwoBlocks) {
    // A0 A1 A2 A3 B0 B1 B2 B3 becomes A0 A1 B0 B1 | A2 A3 B2 B3.
    ASSERT_TRUE(model->divideAnim("A", 1, "Start", "End"));
    // Each entry is the old index of the image now expected at that place. Place 2 holds old frame
    // 4, the first of the second direction, while "B" at 8 to 10 does not move.
    const std::vector<std::size_t> order{0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 10};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(model->getData(static_cast<std::int32_t>(i))->datas, images[order[i]]) << i;
    }
    EXPECT_FALSE(model->hasAnim("A"));
    EXPECT_EQ(model->getAnimNb(), 3);
    const auto start = model->getAnimInfo("Start");
    const auto end = model->getAnimInfo("End");
    EXPECT_EQ(start->index, 0);
    EXPECT_EQ(start->length, 2);
    EXPECT_EQ(start->angles, 2);
    // "Start" takes 2 frames in 2 directions, so "End" begins at 4; its direction 1, frame 1 is
    // then 4 + 1 * 2 + 1 = 7.
    EXPECT_EQ(end->index, 4);
    EXPECT_EQ(end->length, 2);
    EXPECT_EQ(end->angles, 2);
    EXPECT_EQ(model->getDataIndex("End", 1, 1), 7);
    // Both parts stand where "A" stood in the order of names, before "B".
    EXPECT_EQ(model->getAnimNames(), (std::vector<std::string>{"Start", "End", "B"}));
}

struct KeptRecordCase {
    std::string first;
    std::string second;
    // Which part the old record of "A" becomes.
    std::string kept;
};

// One part may keep the divided animation's own name; that does not count as a name already used.
class DivideKeeping : public Divide, public testing::WithParamInterface<KeptRecordCase> {};

TEST_P(DivideKeeping, ReusesTheRecordOfTheDividedName) {
    const KeptRecordCase& c = GetParam();
    const auto old = model->getAnimInfo("A");
    // Set to something other than 0, so that the reset of the reused record can be seen.
    old->setStartAngle(90);
    // Splitting at 0 is the smallest valid split: one frame for the first part and three for the
    // second, which begins at 1 * 2 = 2.
    ASSERT_TRUE(model->divideAnim("A", 0, c.first, c.second));
    EXPECT_EQ(model->getAnimInfo(c.kept), old);
    EXPECT_EQ(old->m_startAngle, 0);
    EXPECT_EQ(model->getAnimInfo(c.first)->length, 1);
    EXPECT_EQ(model->getAnimInfo(c.second)->length, 3);
    EXPECT_EQ(model->getAnimInfo(c.second)->index, 2);
    EXPECT_EQ(model->getAnimNb(), 3);
    EXPECT_EQ(model->getAnimNames(), (std::vector<std::string>{c.first, c.second, "B"}));
}

INSTANTIATE_TEST_SUITE_P(Names, DivideKeeping,
                         testing::Values(KeptRecordCase{"A", "End", "A"}, KeptRecordCase{"Start", "A", "A"}));

struct RefusedDivideCase {
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* label;
    std::int32_t splitFrame;
    std::string first;
    std::string second;
    // Defaults to the existing animation, so only the case of an unknown one has to name it.
    std::string name = "A";
};

class DivideRefused : public Divide, public testing::WithParamInterface<RefusedDivideCase> {};

TEST_P(DivideRefused, ChangesNothing) {
    const RefusedDivideCase& c = GetParam();
    // All conditions must be checked before the first frame moves, since a refusal halfway would
    // leave the images out of order.
    EXPECT_FALSE(model->divideAnim(c.name, c.splitFrame, c.first, c.second));
    EXPECT_EQ(model->getAnimNb(), 2);
    EXPECT_EQ(model->getAnimNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(model->getAnimInfo("A")->length, 4);
    for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
        EXPECT_EQ(model->getData(i)->datas, images[static_cast<std::size_t>(i)]) << i;
    }
}

// With four frames the valid splits are 0 to 2; 3 would leave the second part without frames. The
// other cases use a valid split, so that only the name can cause the refusal.
INSTANTIATE_TEST_SUITE_P(Cases, DivideRefused,
                         testing::Values(RefusedDivideCase{"last_frame", 3, "X", "Y"},
                                         RefusedDivideCase{"beyond_the_animation", 4, "X", "Y"},
                                         RefusedDivideCase{"negative", -1, "X", "Y"},
                                         RefusedDivideCase{"equal_names", 1, "X", "X"},
                                         RefusedDivideCase{"unknown_animation", 1, "X", "Y", "R"},
                                         RefusedDivideCase{"first_name_taken", 1, "B", "Y"},
                                         RefusedDivideCase{"second_name_taken", 1, "X", "B"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvent::iso::model
