/*
 * Checks animations whose frames are put together from several elements, such as a body and a hat.
 * The composition holds the chosen elements; its system hands them to the composed animation when
 * they change, and the animation system then asks for the current frame, which is composed on
 * demand and kept for reuse. Tests cover this path through the engine, the cache and its release,
 * and three ways of composing: in list order, by depth map and by layer. Expected pixels follow
 * from the elements' offsets, since the composed image spans all of them.
 */
#include "quorvent/iso/composition/components/AnimComposed.h"

#include "platform/display/BitmapData.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/composition/CompositionSystem.h"
#include "quorvent/iso/composition/components/AnimSimpleComposed.h"
#include "quorvent/iso/composition/components/AnimZLayerComposed.h"
#include "quorvent/iso/composition/components/AnimZMapComposed.h"
#include "quorvent/iso/composition/components/Composition.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvent::iso::composition::components {
namespace {

using animation::components::Animated;
using standard::components::Display;
using testsupport::frames::fillFrames;
using testsupport::frames::frameModel;
using testsupport::frames::solidImage;
using tools::container::Pool;
using Names = std::vector<std::string>;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;

// A body (red, 4 x 4 at (-2, -4)) and a hat (blue, 2 x 2 at (-1, -6)), each an "Idle" of 2 frames and a
// "Wave" of 1, in one direction. The body has the higher priority: it is composed first, underneath.
class ComposedFixture : public testing::Test {
protected:
    // The composition system gets 49 and the animation system 50, so that new elements reach the
    // animation before its frame is picked in the same update. Without that order a change would
    // show one update late.
    ComposedFixture() {
        fillFrames(*body, solidImage(4, 4, red), -2, -4);
        fillFrames(*hat, solidImage(2, 2, blue), -1, -6);
        elements->set("Body", body);
        elements->set("Hat", hat);
        manager->setPriority("Body", 3);
        manager->setAvailableElements({"Body", "Hat"});
        display->init(nullptr);
        engine.addSystem(compositionSystem, 49);
        engine.addSystem(animationSystem, 50);
    }

    // Puts the composed animation and a composition of those elements on the entity and adds it.
    void join(const std::shared_ptr<AnimComposed>& animCompo, const Names& chosen) {
        composition = std::make_shared<Composition>(manager, true, true, chosen);
        // The explicit `Animated` registers the derived component under its base type, which is
        // the type the animation system works with.
        entity->add(display).add(composition).add<Animated>(animCompo);
        engine.addEntity(entity);
    }

    // Gives null when nothing is shown or the frame has no image, so callers assert on the result
    // before reading pixels.
    std::shared_ptr<platform::display::BitmapData> shownBitmap() const {
        const auto& image = display->getImage();
        return image == nullptr || image->datas == nullptr ? nullptr : image->datas->getImage(1, 1);
    }

    std::shared_ptr<Animated::Model> body = frameModel({{"Idle", 2, 1}, {"Wave", 1, 1}});
    std::shared_ptr<Animated::Model> hat = frameModel({{"Idle", 2, 1}, {"Wave", 1, 1}});
    std::shared_ptr<AnimComposed::Elements> elements = std::make_shared<AnimComposed::Elements>();
    std::shared_ptr<utils::CompositionManager> manager = std::make_shared<utils::CompositionManager>("robot");
    std::shared_ptr<Display> display = std::make_shared<Display>();
    std::shared_ptr<Composition> composition;
    std::shared_ptr<core::entity::Entity> entity = std::make_shared<core::entity::Entity>("robot");
    core::Engine engine;
    CompositionSystem compositionSystem;
    animation::AnimationSystem animationSystem;
};

TEST_F(ComposedFixture, TheFirstUpdateShowsTheComposedElements) {
    auto animCompo = Pool::get<AnimSimpleComposed>();
    animCompo->init3(std::make_shared<utils::SimpleComposer>(), elements, elements->buildAnimation(10));
    join(animCompo, {"Body", "Hat"});
    // 0.01 s moves the animation by 0.1 frame, so it stays on frame 0 of "Idle".
    engine.update(0.01);
    EXPECT_FALSE(composition->changed);
    EXPECT_EQ(animCompo->m_displayedElems, (Names{"Body", "Hat"}));
    const auto bitmap = shownBitmap();
    ASSERT_NE(bitmap, nullptr);
    // The image spans y from -6, the top of the hat, to 0, the bottom of the body, hence a height
    // of 6. Pixel (1, 0) is at (-1, -6), inside the hat, and pixel (0, 5) is at (-2, -1), inside
    // the body.
    EXPECT_EQ(display->getImage()->getOffsetY(), -6);
    EXPECT_EQ(bitmap->height(), 6);
    EXPECT_EQ(bitmap->getPixel32(1, 0), blue);
    EXPECT_EQ(bitmap->getPixel32(0, 5), red);
}

// Records every composition: the frame index and the elements composed.
class CountingFixture : public ComposedFixture {
protected:
    CountingFixture() {
        // The function stands in for a real composer: it notes the elements on display at the
        // moment of the call and fills the frame with a one-pixel image.
        animCompo->init2(
            elements,
            [this](std::int32_t index, Animated::Frame& frame) {
                composed.emplace_back(index, animCompo->m_displayedElems);
                frame.datas = solidImage(1, 1, red);
            },
            elements->buildAnimation(10));
    }

    std::shared_ptr<AnimComposed> animCompo = Pool::get<AnimComposed>();
    std::vector<std::pair<std::int32_t, Names>> composed;
};

TEST_F(CountingFixture, AFrameIsComposedOncePerChangeOfElements) {
    animCompo->changeDisplayedElems({"Body"});
    const auto first = animCompo->get(0, true);
    // The second request returns the same frame object without calling the function again. A
    // change of elements makes the kept frame stale, so the next request composes index 0 once
    // more.
    EXPECT_EQ(animCompo->get(0, true), first);
    EXPECT_EQ(composed.size(), 1u);
    animCompo->changeDisplayedElems({"Hat"});
    animCompo->get(0, true);
    EXPECT_EQ(composed.size(), 2u);
}

TEST_F(CountingFixture, ChangesWithinOneUpdateAreAppliedTogether) {
    join(animCompo, {"Body"});
    engine.update(0.01);
    // Drops the composition made by the first update, so that what follows counts the second one
    // alone.
    composed.clear();
    // Both calls only alter the composition and mark it changed; the system picks up the final
    // list on the next update. The state with both elements is therefore never composed.
    composition->addElement("Hat");
    composition->removeElement("Body");
    engine.update(0.01);
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed.front().second, Names{"Hat"});
}

TEST_F(CountingFixture, AChangeOnTheSameFrameIndexShowsTheNewComposition) {
    join(animCompo, {"Body"});
    // Pausing keeps the frame index at 0, so the new image can come only from the change of
    // elements.
    animCompo->animation->set_paused(true);
    engine.update(0.01);
    const auto before = display->getImage();
    std::vector<std::shared_ptr<Display::Image>> changes;
    display->imageChanged.add([&](const std::shared_ptr<Display::Image>& image) { changes.push_back(image); });
    composition->addElement("Hat");
    engine.update(0.01);
    ASSERT_EQ(changes.size(), 1u);
    // The change must produce a new frame object: refilling the old one would leave the display
    // with the same pointer, and no change to signal.
    EXPECT_NE(changes.front(), before);
    EXPECT_EQ(display->getImage(), animCompo->get(0, true));
    EXPECT_EQ(composed.back(), std::make_pair(0, Names{"Body", "Hat"}));
    // The frame shown before keeps its image while the display may still draw it.
    EXPECT_NE(before->datas, nullptr);
}

TEST_F(CountingFixture, ReleaseGivesTheCacheBackButNotTheFrameShown) {
    animCompo->changeDisplayedElems({"Body"});
    const auto shown = animCompo->get(0, true);
    // Empties the pool first, so that the stock counted below holds just the frames given back by
    // this release.
    Pool::clear();
    // Released through the base type, the component must still clear its composed parts, as the
    // model and function checks show.
    Pool::release(std::static_pointer_cast<Animated>(animCompo));
    const auto& stock = Pool::getPool(tools::container::classKey<Animated::Frame>());
    EXPECT_EQ(stock.size(), 3u);
    EXPECT_TRUE(
        std::none_of(stock.begin(), stock.end(), [&](const auto& entry) { return entry.get() == shown.get(); }));
    // The frame handed out earlier is still held here, so it must stay out of the stock, where it
    // could be reused, and must keep its image.
    EXPECT_NE(shown->datas, nullptr);
    EXPECT_EQ(animCompo->model, nullptr);
    EXPECT_EQ(animCompo->m_composeFunction, nullptr);
}

TEST_F(ComposedFixture, WithoutACompositionFunctionFramesShowThePlaceholder) {
    testsupport::RecordingLog log;
    auto animCompo = Pool::get<AnimComposed>();
    // The missing function is reported twice: once here and again when a frame is requested, which
    // then shares the image of the placeholder. That image is 30 wide and its offset of -15
    // centres it.
    animCompo->init2(elements, nullptr, elements->buildAnimation(10));
    EXPECT_TRUE(log.contains("error", "No composition function has been set, it will not work properly."));
    const auto frame = animCompo->get(0, true);
    EXPECT_TRUE(log.contains("error", "No composition function has been set, showing default image."));
    EXPECT_EQ(frame->datas, AnimComposed::unavailableImg().datas);
    EXPECT_EQ(frame->getOffsetX(), -15);
    EXPECT_EQ(frame->datas->getWidth(), 30);
}

TEST_F(ComposedFixture, DepthMapsPutTheNearerElementInFront) {
    using utils::zmap::ZMap;
    auto bodyMaps = std::make_shared<model::IsoAssetModel<ZMap>>();
    auto hatMaps = std::make_shared<model::IsoAssetModel<ZMap>>();
    // Gives every pixel of the map the same rank, so one element lies wholly in front of or behind
    // the other.
    const auto mapOf = [](std::uint32_t width, std::uint32_t height, std::uint32_t rank) {
        auto map = ZMap::CreateEmptyZMapForBinary(width, height, 2, true);
        map->ReadFromOptimiser(std::vector<std::uint32_t>(width * height, rank));
        return map;
    };
    // The maps need the same animations and lengths as the images, 2 + 1 = 3 frames, so that one
    // index finds both.
    for (auto* maps : {bodyMaps.get(), hatMaps.get()}) {
        maps->addAnim("Idle", 2, 1);
        maps->addAnim("Wave", 1, 1);
    }
    // The hat sits inside the body and is behind it.
    hat = frameModel({{"Idle", 2, 1}, {"Wave", 1, 1}});
    fillFrames(*hat, solidImage(2, 2, blue), -1, -3);
    // `elements` still holds the hat model set by the fixture, so the replacement has to be
    // registered again.
    elements->set("Hat", hat);
    for (std::int32_t i = 0; i < 3; ++i) {
        bodyMaps->setData(i, mapOf(4, 4, 1));
        bodyMaps->setDataOffset(i, -2, -4);
        hatMaps->setData(i, mapOf(2, 2, 2));
        hatMaps->setDataOffset(i, -1, -3);
    }
    auto zmaps = std::make_shared<AnimZMapComposed::DepthMaps>();
    zmaps->set("Body", bodyMaps);
    zmaps->set("Hat", hatMaps);
    auto animCompo = Pool::get<AnimZMapComposed>();
    animCompo->init3(utils::ComposerProvider().getZMap(), elements, zmaps, elements->buildAnimation(10));
    join(animCompo, {"Hat", "Body"});
    engine.update(0.01);
    const auto bitmap = shownBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 4);
    // Pixel (1, 1) is at (-1, -3), where both elements have a pixel. The body is composed first,
    // so painting in list order would leave blue; red shows that the body's rank 1 beats the hat's
    // 2.
    EXPECT_EQ(bitmap->getPixel32(1, 1), red);
}

TEST_F(ComposedFixture, LayerZonesPaintTheUpperLayerLast) {
    using utils::layer::ZLayer;
    using utils::layer::ZLayerZone;
    // Builds a stack with a single layer whose one zone covers the whole image of its element.
    const auto stackOf = [](std::int32_t position, const ZLayerZone& zone) {
        auto layer = std::make_shared<ZLayer>();
        layer->m_Position = position;
        layer->m_Zones = {zone};
        return std::make_shared<ZLayer::Stack>(ZLayer::Stack{layer});
    };
    auto zlayers = std::make_shared<AnimZLayerComposed::LayerStacks>();
    for (const auto& [name, position, zone, x, y] : {std::tuple{"Body", 2, ZLayerZone(0, 0, 4, 4), -2.0, -4.0},
                                                     std::tuple{"Hat", 1, ZLayerZone(0, 0, 2, 2), -1.0, -6.0}}) {
        auto stacks = std::make_shared<model::IsoAssetModel<ZLayer::Stack>>();
        stacks->addAnim("Idle", 2, 1);
        stacks->addAnim("Wave", 1, 1);
        for (std::int32_t i = 0; i < 3; ++i) {
            stacks->setData(i, stackOf(position, zone));
            stacks->setDataOffset(i, x, y);
        }
        zlayers->set(name, stacks);
    }
    // The hat moves down into the body, which is painted over it.
    fillFrames(*hat, solidImage(2, 2, blue), -1, -3);
    // The offsets of the layers must follow those of the images, or the zones would no longer
    // match the pixels they describe.
    for (std::int32_t i = 0; i < 3; ++i) {
        zlayers->get("Hat")->setDataOffset(i, -1, -3);
    }
    auto animCompo = Pool::get<AnimZLayerComposed>();
    animCompo->init3(utils::ComposerProvider().getZLayer(), elements, zlayers, elements->buildAnimation(10));
    join(animCompo, {"Hat", "Body"});
    engine.update(0.01);
    const auto bitmap = shownBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(display->getImage()->getOffsetX(), -2);
    // Both elements cover this pixel. The body has the higher layer position, 2 against 1, so it
    // is painted last although its priority puts it first in the list.
    EXPECT_EQ(bitmap->getPixel32(1, 1), red);
}

} // namespace
} // namespace quorvent::iso::composition::components
