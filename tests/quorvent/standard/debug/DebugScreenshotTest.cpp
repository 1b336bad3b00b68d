#include "platform/app/KeyInput.h"
#include "platform/app/StageCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Sprite.h"
#include "platform/system/System.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/debug/ClassicDebugUi.h"
#include "quorvent/standard/debug/DebugSystem.h"
#include "quorvent/standard/debug/components/DebugAction.h"
#include "quorvent/standard/debug/utils/DebugCollectorUI.h"
#include "quorvent/standard/debug/utils/SWFProfiler.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "quorvent/standard/input/utils/PointerData.h"
#include "quorvent/standard/input/utils/ScenePointer.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "support/PixelProbe.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace quorvent::standard::debug {
namespace {

using platform::ui::Keyboard;

// The brightness of a pixel's red channel; the scene is mid grey, and every translucent black panel above
// it darkens it.
std::uint32_t level(const platform::display::BitmapData& picture, int x, int y) {
    return support::redOf(picture.getPixel32(x, y));
}

// A program that switches the debug tools on: a grey scene, the classic debug panel, and a debug key "G"
// that shows every statistics graph and the profiler's band. The picture is what the headless runner
// writes as its screenshot.
TEST(DebugScreenshotTest, TheDebugKeysShowThePanelTheGraphsAndTheProfiler) {
    platform::system::System::setMemoryOverride(64 * 1048576);
    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage(800, 600);
    core::Engine engine;
    layer::DisplayLayerSystem layers(&engine);
    engine.addSystem(layers, 20);
    auto keyPoll = std::make_shared<input::utils::KeyPoll>();
    keyPoll->setListener(&*stage);
    auto scene = layers.get(layer::DefaultLayer::sceneLayer)->layer;
    input::InputSystem input(
        std::make_shared<input::utils::ScenePointer>(std::make_shared<input::utils::PointerData>()), keyPoll, scene);
    engine.addSystem(input, 0);
    auto ground = std::make_shared<platform::display::Sprite>();
    ground->graphics().beginFill(0x808080);
    ground->graphics().drawRect(0, 0, 800, 600);
    scene->addChild(ground);

    auto panel = std::make_shared<gui::debug::ClassicDebugUi>();
    DebugSystem system(*layers.get(layer::DefaultLayer::debugLayer)->layer, panel);
    engine.addSystem(system, 90);
    auto graphs = std::make_shared<core::entity::Entity>("debug-graphs");
    graphs->add(std::make_shared<components::DebugAction>("G", "Show the graphs and the profiler", [&system] {
        platform::events::Event event("select");
        system.debugStatsUI->showAll(event);
        utils::SWFProfiler::show();
    }));
    engine.addEntity(graphs);

    platform::app::KeyInput keys(*stage);
    platform::app::StageCanvas canvas;
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            clock->advance(100);
            platform::MainLoop::instance().runFrame();
            engine.update(0.1);
        }
    };
    auto tap = [&](std::uint32_t key) {
        keys.press(key);
        frames(1);
        keys.release(key);
        frames(1);
    };

    frames(12);
    const auto* before = canvas.draw(*stage);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(level(*before, 400, 250), 0x80u);
    EXPECT_EQ(level(*before, 400, 50), 0x80u);

    tap(Keyboard::D);
    tap(Keyboard::G);
    frames(12);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvent-debug-screenshot.png";
    std::string error;
    ASSERT_TRUE(canvas.writePng(*stage, file.string(), error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    const auto picture = platform::display::PngCodec::decode(bytes, error);
    ASSERT_NE(picture, nullptr) << error;
    ASSERT_EQ(picture->width(), 800);

    // The bottom half keeps the scene; the classic panel darkens the top half.
    EXPECT_EQ(level(*picture, 400, 500), 0x80u);
    const std::uint32_t panelOnly = level(*picture, 400, 250);
    EXPECT_NEAR(panelOnly, 0x80 * 0.4, 3);
    // The three graphs (45 pixels each) stack from the top of the debug layer, above the panel.
    for (const int y : {20, 65, 110}) {
        EXPECT_LT(level(*picture, 790, y), panelOnly) << y;
    }
    EXPECT_EQ(level(*picture, 790, 150), panelOnly);
    // The profiler's band covers the top 100 rows above everything, with its white axes at x = 65.
    EXPECT_LT(level(*picture, 300, 50), level(*picture, 790, 110));
    EXPECT_GT(level(*picture, 65, 20), level(*picture, 70, 20) + 0x10);
    EXPECT_GT(level(*picture, 65, 65), level(*picture, 70, 65) + 0x10);

    utils::SWFProfiler::hide();
    engine.removeSystem(system);
    utils::SWFProfiler::reset();
    platform::system::System::setMemoryOverride(std::nullopt);
}

} // namespace
} // namespace quorvent::standard::debug
