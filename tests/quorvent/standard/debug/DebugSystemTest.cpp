/*
 * Runs a DebugSystem inside an engine with simulated keys and a virtual clock. Key presses go from
 * the stage to the KeyPoll, and the engine's frames carry them on to the debug system, so a test
 * taps keys and then reads the mode flag, the entities and the text that came out. That text goes
 * to a RecordingUi where one is given, and otherwise to the RecordingLog. The debug systems are
 * locals of the test bodies while the engine belongs to the fixture, so a test that adds a system
 * also removes it before returning.
 */
#include "quorvent/standard/debug/DebugSystem.h"

#include "platform/app/KeyInput.h"
#include "platform/display/Sprite.h"
#include "platform/system/System.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/debug/IDebugUi.h"
#include "quorvent/standard/debug/components/DebugAction.h"
#include "quorvent/standard/debug/utils/SWFProfiler.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "quorvent/standard/input/utils/PointerData.h"
#include "quorvent/standard/input/utils/ScenePointer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::debug {
namespace {

using components::DebugAction;
using platform::ui::Keyboard;

// Records what the debug system shows.
class RecordingUi : public gui::debug::IDebugUi {
public:
    void show(bool visible) override { shows.push_back(visible); }
    void log(const std::string& text) override { logs.push_back(text); }
    std::shared_ptr<platform::display::DisplayObject> getUi() override { return panel; }

    std::shared_ptr<platform::display::Sprite> panel = std::make_shared<platform::display::Sprite>();
    std::vector<bool> shows;
    std::vector<std::string> logs;
};

// An engine with its layers and input, and the debug system's container on the debug layer.
class DebugSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // Three times 1048576 bytes, which the dump prints as "3Mb"; a fixed figure keeps the
        // expected text independent of the real process.
        platform::system::System::setMemoryOverride(3 * 1048576);
        engine.addSystem(layers, 20);
        engine.addSystem(input, 0);
        // The same stage is handed to the KeyInput below, which is how simulated presses reach
        // this poll.
        keyPoll->setListener(&*stage);
    }
    // Building a DebugSystem starts the profiler, whose state is static, and the memory override
    // is static too. Both have to be undone here or they would carry over into the next test.
    void TearDown() override {
        utils::SWFProfiler::reset();
        platform::system::System::setMemoryOverride(std::nullopt);
    }

    // Presses the key, runs a frame, releases it and runs another.
    void tap(std::uint32_t keyCode) {
        // The key needs one frame while down and another after its release, so that tapping it
        // again counts as a new press. A tap therefore also moves the engine on by 0.2 seconds.
        keys.press(keyCode);
        engine.update(0.1);
        keys.release(keyCode);
        engine.update(0.1);
    }

    // The entity is returned so that a test can later take it out of the engine and watch the
    // action leave with it.
    std::shared_ptr<core::entity::Entity> withAction(const std::string& name, std::shared_ptr<DebugAction> action) {
        auto entity = std::make_shared<core::entity::Entity>(name);
        entity->add(std::move(action));
        engine.addEntity(entity);
        return entity;
    }

    // Members are built in this order and destroyed in reverse. The engine must precede the layer
    // system that takes its address, the poll and the scene must precede the input system, and the
    // stage must precede the key input.
    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{800, 600};
    testsupport::RecordingLog log;
    core::Engine engine;
    layer::DisplayLayerSystem layers{&engine};
    std::shared_ptr<input::utils::KeyPoll> keyPoll = std::make_shared<input::utils::KeyPoll>();
    std::shared_ptr<platform::display::Sprite> scene = std::make_shared<platform::display::Sprite>();
    input::InputSystem input{
        std::make_shared<input::utils::ScenePointer>(std::make_shared<input::utils::PointerData>()), keyPoll, scene};
    platform::app::KeyInput keys{*stage};
    platform::display::Sprite container;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
};

TEST_F(DebugSystemTest, KeyNamesFallBackToTheDefaults) {
    // Without key names the defaults D, H and NUMPAD_SUBTRACT apply and nothing is logged.
    DebugSystem defaults(container, nullptr);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(defaults.keyToActive(), 68u);
    EXPECT_EQ(defaults.keyToHelp(), 72u);
    EXPECT_EQ(defaults.keyToDump(), 109u);

    // The lookup is case-sensitive: "d" is not found and falls back to "D", which has the same
    // code 68, so the log entry is the sign of the fallback. "F2" is found and used as given.
    DebugSystem named(container, nullptr, "d", "F2", "NOPE");
    EXPECT_TRUE(
        log.contains("error", R"(Key "d" to active/deactive debug not found in Keyboard. Using default key "D".)"));
    EXPECT_TRUE(log.contains(
        "error", R"(Key "NOPE" to dump debug data not found in Keyboard. Using default key "NUMPAD_SUBTRACT".)"));
    EXPECT_EQ(named.keyToActive(), 68u);
    EXPECT_EQ(named.keyToHelp(), Keyboard::F2);
    // These two effects come from the constructor, as no engine is involved in this test.
    EXPECT_FALSE(container.mouseEnabled());
    EXPECT_TRUE(utils::SWFProfiler::state().started);
}

TEST_F(DebugSystemTest, TheActiveKeyTogglesTheModeAndTheOtherKeysWorkOnlyWhileItIsOn) {
    DebugSystem system(container, ui);
    // The panel is attached and hidden on construction, before the system joins an engine.
    EXPECT_EQ(ui->panel->parent(), &container);
    EXPECT_EQ(ui->shows, std::vector<bool>{false});
    engine.addSystem(system, 90);

    // With the mode off, the help and dump keys must produce no text.
    tap(Keyboard::H);
    tap(Keyboard::NUMPAD_SUBTRACT);
    EXPECT_TRUE(ui->logs.empty());

    tap(Keyboard::D);
    EXPECT_TRUE(system.active);
    EXPECT_EQ(ui->shows, (std::vector<bool>{false, true}));
    tap(Keyboard::H);
    ASSERT_EQ(ui->logs.size(), 1u);
    EXPECT_EQ(ui->logs[0],
              "######## DEBUG HELP #####\n#\tNUMPAD_SUBTRACT\t=>\tDump debug stats.\n######## DEBUG HELP #####");
    // The taps since the mode came on add up to less than half a second, while the meters need a
    // full second for a sample. This frame supplies it, so that the dump has figures to print.
    engine.update(1);
    tap(Keyboard::NUMPAD_SUBTRACT);
    ASSERT_EQ(ui->logs.size(), 2u);
    EXPECT_TRUE(ui->logs[1].starts_with("fps => current : "));
    EXPECT_NE(ui->logs[1].find("\nmemory => current : 3Mb | "), std::string::npos);
    EXPECT_NE(ui->logs[1].find("\nengine => current entity nb : "), std::string::npos);

    tap(Keyboard::D);
    EXPECT_FALSE(system.active);
    // The count stays at the two texts written while the mode was on.
    tap(Keyboard::H);
    EXPECT_EQ(ui->logs.size(), 2u);
    engine.removeSystem(system);
}

TEST_F(DebugSystemTest, ActionsJoinWithTheModeAndAreListedInTheHelp) {
    DebugSystem system(container, nullptr);
    int pressed = 0;
    // The key is given in lower case on purpose: joining the system rewrites it to "F1" and builds
    // the name from that key and its code, 112.
    auto early = std::make_shared<DebugAction>("f1", "Early action", [&] { ++pressed; });
    withAction("early", early);
    engine.addSystem(system, 90);
    EXPECT_EQ(early->keyString, "F1");
    EXPECT_EQ(early->name, "debug-action-key-F1:112");
    // The system prepares an entity for the action at once but keeps it out of the engine while
    // the mode is off, which is why the F1 tap below does nothing.
    ASSERT_EQ(system.actionEntities().size(), 1u);
    EXPECT_EQ(system.actionEntities()[0]->name(), "debug-action-key-F1:112");
    EXPECT_EQ(system.actionEntities()[0]->engine(), nullptr);
    tap(Keyboard::F1);
    EXPECT_EQ(pressed, 0);

    tap(Keyboard::D);
    // Turning the mode on puts the prepared entity into the engine, and from then on the key
    // reaches the callback.
    EXPECT_EQ(system.actionEntities()[0]->engine(), &engine);
    tap(Keyboard::F1);
    EXPECT_EQ(pressed, 1);

    // An action added while the mode is on joins the engine directly. Its unknown key is logged
    // and gives "null" in place of a code, yet the action still gets an entity and a line in the
    // help.
    auto late = withAction("late", std::make_shared<DebugAction>("nokey", "Late action"));
    EXPECT_TRUE(log.contains("error", R"(Key "NOKEY" doesn't exists in Keyboard. This DebugAction will be ignored.)"));
    ASSERT_EQ(system.actionEntities().size(), 2u);
    EXPECT_EQ(system.actionEntities()[1]->engine(), &engine);
    EXPECT_EQ(system.actionEntities()[1]->name(), "debug-action-key-NOKEY:null");

    // Drops the error about NOKEY, so that the loop below meets nothing but the help lines.
    log.clear();
    tap(Keyboard::H);
    // Without an interface, a line an entry.
    std::vector<std::string> help;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.criticality, "verbose");
        help.push_back(entry.message);
    }
    EXPECT_EQ(help, (std::vector<std::string>{"######## DEBUG HELP #####", "#\tNUMPAD_SUBTRACT\t=>\tDump debug stats.",
                                              "#\tF1\t=>\tEarly action", "#\tNOKEY\t=>\tLate action",
                                              "######## DEBUG HELP #####"}));

    // Removing the entity that holds the action also drops the one the system made for it.
    engine.removeEntity(late);
    EXPECT_EQ(system.actionEntities().size(), 1u);
    engine.removeSystem(system);
}

TEST_F(DebugSystemTest, RemovingTheSystemWhileOnLeavesNoDebugEntityAndItCanComeBack) {
    DebugSystem system(container, ui);
    withAction("holder", std::make_shared<DebugAction>("F3", "Third"));
    engine.addSystem(system, 90);
    tap(Keyboard::D);
    // Taken with the mode on, so the count covers the holder as well as the entities of the debug
    // mode.
    const std::int32_t withDebug = engine.getEntityQuantity();
    engine.removeSystem(system);
    // Four entities leave with the system, although the mode was not switched off first.
    EXPECT_EQ(engine.getEntityQuantity(), withDebug - 4);
    EXPECT_FALSE(system.active);
    EXPECT_EQ(ui->shows.back(), false);
    EXPECT_EQ(system.debugStats, nullptr);
    // With the stats gone, a dump reports that in words instead of reading through the null
    // pointer.
    system.traceDebugDump();
    EXPECT_EQ(ui->logs.back(), "DebugCollector is null.");

    engine.addSystem(system, 90);
    tap(Keyboard::D);
    EXPECT_TRUE(system.active);
    // The very same count shows that the second run neither lost an entity nor added one twice.
    EXPECT_EQ(engine.getEntityQuantity(), withDebug);
    engine.removeSystem(system);
}

} // namespace
} // namespace quorvent::standard::debug
