/*
 * Runs the application frame by frame against a clock the test advances and a recording log, first
 * as its constructor leaves it, then through the start until the game plays or gives the reason it
 * cannot. The start tests use the content at QUORVENT_CONTENT or write a small folder of their
 * own, then step frames until a condition holds. Machine settings, host parameters and the storage
 * permission are shared by the whole process, so a test sets them before it constructs the
 * application and puts them back afterwards.
 */
#include "game/Application.h"

#include "game/MachineSettings.h"
#include "game/Main.h"
#include "game/ui/TextsPopUp.h"
#include "platform/HostParameters.h"
#include "platform/MainLoop.h"
#include "platform/PermissionStatus.h"
#include "platform/StoragePermission.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/BitmapData.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/version/Version.h"
#include "support/GameFixtures.h"
#include "support/GameFolder.h"
#include "support/RecordingLog.h"
#include "support/TempHome.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::game::ScopedApplication;

// Constructing a second application must not take the global pointer over, and destroying it must
// not clear the pointer either; only the end of the first one does. The opening check also needs
// earlier tests in the process to have destroyed their applications.
TEST(ApplicationTest, TheFirstApplicationIsTheGlobalOneUntilItGoes) {
    ASSERT_EQ(Application::global, nullptr);
    {
        ScopedApplication first;
        EXPECT_EQ(Application::global, first.application.get());
        {
            Application second;
            EXPECT_EQ(Application::global, first.application.get());
        }
        EXPECT_EQ(Application::global, first.application.get());
    }
    EXPECT_EQ(Application::global, nullptr);
}

TEST(ApplicationTest, TheEngineIsAssembledAndTheLaterStepsFieldsAreStillNull) {
    ScopedApplication app;
    EXPECT_NE(app->m_tickEngine, nullptr);
    // Fatal, unlike the check before it, because the next three lines dereference the engine.
    ASSERT_NE(app->skerrowinEngine, nullptr);
    EXPECT_EQ(app->skerrowinCreator, app->skerrowinEngine->entityCreator);
    EXPECT_EQ(app->m_esm, app->skerrowinEngine->get());
    EXPECT_EQ(app->skerrowinEngine->tickProvider, app->m_tickEngine);
    // The location service comes with the screen layers; the rest waits for the configuration.
    EXPECT_NE(app->gps, nullptr);
    EXPECT_EQ(app->externalConfig, nullptr);
    EXPECT_EQ(app->tracker, nullptr);
    EXPECT_FALSE(app->trackerUser.has_value());
    EXPECT_EQ(app->followSystem, nullptr);
    EXPECT_EQ(app->hud, nullptr);
    EXPECT_EQ(app->itemLib, nullptr);
    EXPECT_EQ(app->inventory, nullptr);
    EXPECT_EQ(app->avatar, nullptr);
    EXPECT_EQ(app->avatarCamTarget, nullptr);
    EXPECT_EQ(app->m_coordDebugEntity, nullptr);
    EXPECT_FALSE(app->playing());
}

// The application's steps log under its own name, in the order they run within the constructor: with the
// file system allowed and no location service, up to the configuration's load.
TEST(ApplicationTest, TheConstructorAssemblesTheEngineAndEntersInit) {
    // The log has to exist before the application, since the lines wanted here are written during
    // construction.
    testsupport::RecordingLog log;
    ScopedApplication app;
    std::vector<std::string> steps;
    for (const auto& entry : log.entries()) {
        if (entry.className == "Application") {
            steps.push_back(entry.criticality + " " + entry.methodName + " " + entry.flags + " " + entry.message);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "info initEngine init , , ====== Init engine =====",
                         "info initLayerScalingAndVersion init , , ===== configure layer comportement =====",
                         "info loadConfigFile init , , ===== prepare & load config files =====",
                     }));
    EXPECT_EQ(app->m_esm->currentState()->name(), "init");
    EXPECT_EQ(log.problems(), "");
}

// The mask layer, over everything, covers the stage around the widest design area.
TEST(ApplicationTest, InitShowsTheLayersOfTheAssemblyAndTheMaskUnderTheVersionLabel) {
    ScopedApplication app;
    const auto& esm = *app->skerrowinEngine;
    std::vector<std::string> names;
    for (const auto& layer : esm.layerSystem->getall()) {
        names.push_back(layer->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sceneLayer", "uiLayer", "hudLayer", "textLayer", "popuplayer",
                                               "loadingLayer", "debugLayer", "mask-layer"}));
    auto& stage = *app.stage;
    // Main::version does not own the label: lock() gives null when no label is alive, and the
    // fatal check stops the test before the pointer is used.
    const auto label = Main::version.lock();
    ASSERT_NE(label, nullptr);
    // The layer root, the application and the label make three. A child with a higher index is
    // drawn later, so the label as last child lies over everything, the mask layer inside the root
    // included.
    ASSERT_GE(stage.numChildren(), 3);
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1), label);
    EXPECT_LT(stage.getChildIndex(esm.layerSystem->getRoot().get()), stage.getChildIndex(label.get()));
    EXPECT_LT(stage.getChildIndex(app.application.get()), stage.getChildIndex(label.get()));
}

TEST(ApplicationTest, TheCameraAndTheLoadingScreenAreTheGames) {
    ScopedApplication app;
    const auto& esm = *app->skerrowinEngine;
    EXPECT_DOUBLE_EQ(esm.cam->getSize().x, Application::screenUtilityWidth);
    EXPECT_DOUBLE_EQ(esm.cam->getSize().y, Application::screenUtilityHeigth);
    const auto screen = std::dynamic_pointer_cast<quorvent::gui::loadingscreen::TextLoadingScreen>(
        esm.progressSystem->getLoadingScreen());
    ASSERT_NE(screen, nullptr);
    // The cast above shows the type, this line the identity: the progress system uses the very
    // screen the engine holds, not a second one of the same class.
    EXPECT_EQ(screen, esm.loadingScreen);
}

TEST(ApplicationTest, TheEngineRunsOnEveryFrame) {
    ScopedApplication app;
    int updates = 0;
    // Counts completed updates. Each frame has to bring exactly one, so an engine updated twice a
    // frame, or not at all, gives a total other than 3.
    app->skerrowinEngine->engine->updateComplete.add([&] { ++updates; });
    for (int frame = 0; frame < 3; ++frame) {
        app.clock->advance(16);
        platform::MainLoop::instance().runFrame();
    }
    EXPECT_EQ(updates, 3);
}

// Red on a dark scene reads only with the label's light outline around the letters.
TEST(ApplicationTest, TheVersionLabelIsRedWithALightOutline) {
    ScopedApplication app;
    const auto label = Main::version.lock();
    ASSERT_NE(label, nullptr);
    const auto& version = quorvent::version::Version::getVersion();
    EXPECT_EQ(label->text(), version.getVersion() + " - " + version.buildDate);
    EXPECT_EQ(label->textColor(), 0xFF0000u);
    EXPECT_EQ(label->y(), 60);

    // The opaque ground has its channels at 0x10 and so falls in neither pixel class counted
    // below; whatever is counted comes from the label.
    const auto dark = platform::display::BitmapData::create(400, 60, false, 0xFF101010);
    ASSERT_NE(dark, nullptr);
    dark->draw(*label);
    int red = 0;
    int light = 0;
    for (int y = 0; y < dark->height(); ++y) {
        for (int x = 0; x < dark->width(); ++x) {
            const std::uint32_t pixel = dark->getPixel32(x, y);
            const std::uint32_t r = (pixel >> 16) & 0xFF;
            const std::uint32_t g = (pixel >> 8) & 0xFF;
            const std::uint32_t b = pixel & 0xFF;
            // Blended edge pixels between the thresholds count for neither class: 0xFF0000 is red
            // and 0xFFFFFF is light, while 0x800000 is nothing.
            red += r > 0xC0 && g < 0x40 && b < 0x40 ? 1 : 0;
            light += r > 0xC0 && g > 0xC0 && b > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);
    // Integer division: 51 red pixels ask for at least 26 light ones. This ties the outline to the
    // size of the letters instead of to a fixed count.
    EXPECT_GT(light, red / 2);
}

} // namespace

namespace {

using testsupport::game::ScopedApplication;

// The steps the application logged under its own name, in order.
std::vector<std::string> steps(const testsupport::RecordingLog& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.entries()) {
        if (entry.className == "Application") {
            // Method name and flags are left out here, unlike in the constructor's test, so a step
            // may move to another method without failing the tests that use this list.
            lines.push_back(entry.criticality + " " + entry.message);
        }
    }
    return lines;
}

// The run's machine settings for one test.
class ScopedMachineSettings {
public:
    explicit ScopedMachineSettings(MachineSettings settings) { MachineSettings::setCurrent(std::move(settings)); }
    // Sets empty settings, not the ones found at construction, so an inner scope would also clear
    // what an outer one had set. Copying is deleted because a copy's end would reset the settings
    // too early.
    ~ScopedMachineSettings() { MachineSettings::setCurrent({}); }
    ScopedMachineSettings(const ScopedMachineSettings&) = delete;
    ScopedMachineSettings& operator=(const ScopedMachineSettings&) = delete;
};

// An application folder of the test's own: the files given, by relative path.
std::filesystem::path gameFolder(const testsupport::TempHome& home,
                                 const std::vector<std::pair<std::string, std::string>>& files) {
    const auto folder = home.home() / "game";
    for (const auto& [path, content] : files) {
        // The parent of "config/config.cfg" is game/config and that of "s.xml" is the game folder
        // itself. With an empty file list nothing is created, and the returned path names a folder
        // that does not exist.
        std::filesystem::create_directories((folder / path).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before an application reads it.
        std::ofstream(folder / path) << content;
    }
    return folder;
}

// A scenario whose Start trigger enters the scene of that name, through the action class named.
std::string firstScene(const std::string& scene, const std::string& goClass) {
    return "<Scenario><Project name=\"P\"><Module name=\"SecurityGate\">\n"
           "<Actions>\n"
           "<Object descriptor=\"" +
           goClass +
           "\">\n"
           " <GraphicNode id=\"go\"><Parameters><Parameter index=\"0\" id=\"scene\"/></Parameters></GraphicNode>\n"
           "</Object>\n"
           "</Actions>\n"
           "<Values><Object descriptor=\"quorvent.scripts.functionString.StringValue\" id=\"scene\" scope=\"TEMP\" "
           "value=\"" +
           scene +
           "\"/></Values>\n"
           "<Triggers><Object descriptor=\"Start\"><GraphicNode id=\"s\"><Parameters><Parameter index=\"0\" "
           "id=\"go\"/></Parameters></GraphicNode></Object></Triggers>\n"
           "</Module>\n"
           "</Project></Scenario>\n";
}

// The scenario without the end of its project.
std::string cutShort(const std::string& scenario) {
    return scenario.substr(0, scenario.find("</Project>"));
}

TEST(ApplicationStartTest, TheStartRunsItsStepsInOrderUntilTheAvatarStandsInTheFirstScene) {
    testsupport::RecordingLog log;
    ScopedApplication app(QUORVENT_CONTENT);
    // Stepping stops as soon as the game plays. When it never does, the fatal check prints the
    // problems logged and keeps the later lines from using members that are still null.
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); })) << log.problems();
    // The first three steps are those of the constructor; the others follow while frames are
    // stepped. The comparison takes the whole list, so a step that is missing, repeated or out of
    // order fails.
    EXPECT_EQ(steps(log), (std::vector<std::string>{
                              "info ====== Init engine =====",
                              "info ===== configure layer comportement =====",
                              "info ===== prepare & load config files =====",
                              "info ===== init params =====",
                              "info ===== Load needed files =====",
                              "info ===== needed files loaded =====",
                              "info ====== Game ready, engine at state : game ======",
                              "info ===== script ready =====",
                          }));
    EXPECT_EQ(app->m_configPath, "config/config.cfg");
    EXPECT_EQ(app->m_esm->currentState()->name(), "game");
    EXPECT_NE(app->externalConfig, nullptr);
    EXPECT_NE(app->tracker, nullptr);
    EXPECT_NE(app->followSystem, nullptr);
    EXPECT_NE(app->itemLib, nullptr);
    EXPECT_NE(app->inventory, nullptr);
    ASSERT_NE(app->avatar, nullptr);
    ASSERT_NE(app->avatarCamTarget, nullptr);
    EXPECT_EQ(app->avatar->name(), "Avatar");
    EXPECT_EQ(app->avatarCamTarget->name(), "Avatar-cam-target");
    const auto& engine = *app->skerrowinEngine->engine;
    // The engine has to find the same objects by name that the application keeps in its fields; an
    // equal name alone would also fit a second entity.
    EXPECT_EQ(engine.getEntity("Avatar"), app->avatar);
    EXPECT_EQ(engine.getEntity("Avatar-cam-target"), app->avatarCamTarget);
    EXPECT_EQ(app->skerrowinEngine->scriptSystem->getCurrentProject()->getCurrentModule()->name, "SecurityGate");
    EXPECT_FALSE(app->startFailure().has_value());
}

// A click on an entity the scene does not hold never comes: the author learns which trigger waits for it.
TEST(ApplicationStartTest, AClickTriggerOnAnEntityTheSceneLacksIsWarnedOfWithItsLine) {
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    const auto folder = home.home() / "game";
    // The test edits the scenario, so it works on a copy in its temporary home and leaves the
    // content folder as it is.
    std::filesystem::copy(QUORVENT_CONTENT, folder, std::filesystem::copy_options::recursive);
    std::string scenario = testsupport::game::GameFolder::read(folder / "scenario/scenario.xml");
    const std::string clicked = R"(<Parameter index="0" id="guard"/><Parameter index="1" id="guardClicked"/>)";
    const std::string value = R"(<Object descriptor="quorvent.scripts.functionString.StringValue" id="guard")";
    ASSERT_NE(scenario.find(clicked), std::string::npos);
    // Searching from offset 1 skips the first element and finds where the second begins, which is
    // the length of the first: 33 characters. Only that first parameter is replaced, by one of the
    // same length, so the columns after it stay the same.
    scenario.replace(scenario.find(clicked), clicked.find("<Parameter", 1), R"(<Parameter index="0" id="gaurd"/>)");
    scenario.insert(scenario.find(value),
                    R"(<Object descriptor="quorvent.scripts.functionString.StringValue" id="gaurd" scope="TEMP" )"
                    R"(value="gaurd"/>)");
    // The temporary stream closes with this statement, so the edited scenario is complete before
    // the application below opens it.
    std::ofstream(folder / "scenario/scenario.xml", std::ios::trunc) << scenario;

    ScopedApplication app(folder);
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); })) << log.problems();
    app.frame();
    EXPECT_EQ(log.count("warning",
                        "\"scenario/scenario.xml\", line 197, column 33: the Click trigger waits for "
                        "\"gaurd\", which the scene \"SecurityGate\" does not hold; nothing answers a "
                        "click there"),
              1u)
        << log.problems();
    // The scene does hold "key", so a trigger that waits for it must bring no warning; only the
    // misspelt entity may.
    EXPECT_FALSE(log.mentions("warning", "waits for \"key\"")) << log.problems();
}

// Whatever stops the start is said once, critical, and shown over the stage instead of a blank game.
TEST(ApplicationStartTest, AStartThatCannotGoOnSaysWhyInTheLogAndOnScreen) {
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, std::string>> files;
        // Given without its ending, because the log and the screen each add their own: the log ":
        // the game cannot start.", the screen a full stop and a second line.
        std::string reason;
        // The critical line; by default the reason with its consequence.
        std::string logged{};
        // An error logged before, which says more.
        std::string cause{};
    };
    const std::vector<Case> cases{
        {"no configuration", {}, "The configuration \"config/config.cfg\" names no scenario (\"default-scp-file\")"},
        {"no scenario named",
         {{"config/config.cfg", "gui-file=gui\n"}},
         "The configuration \"config/config.cfg\" names no scenario (\"default-scp-file\")"},
        {"a scenario missing",
         {{"config/config.cfg", "default-scp-file=scenario/none.xml\n"}},
         "The scenario \"scenario/none.xml\" could not be loaded"},
        {"a scenario that is no XML",
         {{"config/config.cfg", "default-scp-file=s.xml\n"}, {"s.xml", "<Scenario><Project"}},
         "The scenario \"s.xml\" is broken : Error parsing start element tag at line 1, column 18"},
        {"a scenario cut short after a whole module",
         {{"config/config.cfg", "default-scp-file=s.xml\n"},
          {"s.xml", cutShort(firstScene("Hall", "scenarioScript.action.scene.AvatarGoToScene"))},
          {"assets/Avatar/Avatar.zip", ""}},
         "The scenario \"s.xml\" is broken : Start-end tags mismatch at line 9, column 10"},
        {"a scenario without project",
         {{"config/config.cfg", "default-scp-file=s.xml\n"}, {"s.xml", "<Scenario/>"}},
         "The scenario \"s.xml\" holds no project that can be played"},
        {"a class the scenario misspells",
         {{"config/config.cfg", "default-scp-file=s.xml\n"},
          {"s.xml", firstScene("Hall", "scenarioScript.action.scene.AvatarGoToScen")},
          {"assets/Avatar/Avatar.zip", ""}},
         "The scenario \"s.xml\" cannot be played: Module SecurityGate failed at parsing : ERROR in loading "
         "\"s.xml\", line 3, column 2 => an object couldn't be created because the class "
         "scenarioScript.action.scene.AvatarGoToScen was not found"},
        {"a first level that is no XML",
         {{"config/config.cfg", "default-scp-file=s.xml\n"},
          {"s.xml", firstScene("Hall", "scenarioScript.action.scene.AvatarGoToScene")},
          {"assets/Avatar/Avatar.zip", ""},
          {"res/Hall.level", "<xml>\n <item genre=\"Scale\">\n</xml>\n"}},
         "Scene \"Hall\" cannot be played: its level \"res/Hall.level\" is no scene",
         {},
         "Can't parse \"res/Hall.level\" file, reason : Start-end tags mismatch at line 3, column 3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Each case gets its own folder, log and application. Destruction runs in reverse, so the
        // application goes before the log that records it and the folder it was started on.
        testsupport::TempHome home;
        testsupport::RecordingLog log;
        ScopedApplication app(gameFolder(home, test.files));
        // Waits for the failure itself, not for a number of frames, as the cases stop at different
        // steps of the start.
        ASSERT_TRUE(app.frameUntil([&app] { return app->startFailure().has_value(); })) << log.problems();
        EXPECT_EQ(app->startFailure(), test.reason);
        const std::string logged = test.logged.empty() ? test.reason + ": the game cannot start." : test.logged;
        // Exactly one: a reason logged again on a later frame, or by a second step, would fail
        // here.
        EXPECT_EQ(log.count("critical", logged), 1u) << log.problems();
        if (!test.cause.empty()) {
            EXPECT_TRUE(log.contains("error", test.cause)) << log.problems();
        }
        const auto layer = app->skerrowinEngine->layerSystem->get(ui::TextsPopUp::layerName);
        ASSERT_NE(layer, nullptr);
        // One child means one message on the layer, not several stacked on each other. The check
        // is fatal because child 0 is read next.
        ASSERT_EQ(layer->layer->numChildren(), 1);
        const auto shown = std::dynamic_pointer_cast<platform::text::TextField>(layer->layer->getChildAt(0));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), test.reason + ".\nThe game cannot start.");
        // The failure has to last: for 30 more frames the start must not go on behind the message
        // and begin to play.
        for (int frames = 0; frames < 30; ++frames) {
            app.frame();
        }
        EXPECT_FALSE(app->playing());
    }
}

// The machine's settings are read over the content's configuration: the scenario they name is the one loaded.
TEST(ApplicationStartTest, TheMachinesSettingsWinOverTheContents) {
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    // Neither scenario exists, and that is the point: the failure message quotes the file that was
    // tried, which shows whose setting won without a playable scenario.
    const auto folder = gameFolder(home, {{"config/config.cfg", "default-scp-file=scenario/none.xml\n"},
                                          {"settings.cfg", "default-scp-file=scenario/other.xml\n"}});
    // Set before the application is constructed, so they are in place when it starts, and declared
    // before it, so they outlive it.
    const ScopedMachineSettings settings(MachineSettings::read(folder / "settings.cfg"));
    ScopedApplication app(folder);
    ASSERT_TRUE(app.frameUntil([&app] { return app->startFailure().has_value(); })) << log.problems();
    EXPECT_EQ(app->startFailure(), "The scenario \"scenario/other.xml\" could not be loaded");
}

// One entity holds the file's projects, one per class: the last one is played.
TEST(ApplicationStartTest, OfTwoProjectsTheLastOneIsPlayed) {
    // The module's triggers are empty, so nothing in this scenario enters a scene. The braces take
    // the project's name, the only thing in which the two copies differ.
    const std::string project = R"(<Project name="{}"><Module name="SecurityGate"><Triggers/></Module></Project>)";
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    // fmt::runtime is needed because the pattern is a string variable, while fmt checks plain
    // format strings at compile time.
    ScopedApplication app(gameFolder(home, {{"config/config.cfg", "default-scp-file=s.xml\n"},
                                            {"s.xml", "<Scenario>" + fmt::format(fmt::runtime(project), "First") +
                                                          fmt::format(fmt::runtime(project), "Second") + "</Scenario>"},
                                            {"assets/Avatar/Avatar.zip", ""}}));
    ASSERT_TRUE(app.frameUntil([&app] {
        // Waits for the project and the avatar instead of for playing(), as no trigger here leads
        // into a scene. The null test on the project also covers the dereference after the loop.
        return app->skerrowinEngine->scriptSystem->getCurrentProject() != nullptr && app->avatar != nullptr;
    })) << log.problems();
    EXPECT_EQ(app->skerrowinEngine->scriptSystem->getCurrentProject()->name, "Second");
}

TEST(ApplicationStartTest, ARefusedFileSystemEndsTheProgramAtOnce) {
    // Has to exist before the application, because the test reads from it the exit code that the
    // refused start leaves.
    platform::desktop::NativeApplication native;
    // The status is shared by the process and has to be set before the constructor runs, as the
    // start depends on it.
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    {
        ScopedApplication app(QUORVENT_CONTENT);
        for (int frames = 0; frames < 3; ++frames) {
            app.frame();
        }
        // Code 0 means the refusal ends the program as a normal exit. The empty path in the next
        // line shows that the start never got as far as choosing a configuration. Neither check is
        // fatal, so the permission is granted again for later tests even when one fails.
        EXPECT_EQ(native.exitCode(), 0);
        EXPECT_EQ(app->m_configPath, "");
    }
    platform::StoragePermission::setStatus(platform::PermissionStatus::granted);
}

TEST(ApplicationStartTest, TheHostMayNameAnotherConfigurationFile) {
    testsupport::TempHome home;
    // Has to come before the application is constructed, as its path is already checked right
    // after construction, before a frame is run.
    platform::HostParameters::set({{"configPath", "other.cfg"}});
    {
        // The folder holds no config/config.cfg, so the scenario "none.xml" can only have been
        // read from the file the host named. That it does not exist again makes the failure
        // message tell which one was tried.
        ScopedApplication app(gameFolder(home, {{"other.cfg", "default-scp-file=none.xml\n"}}));
        EXPECT_EQ(app->m_configPath, "other.cfg");
        ASSERT_TRUE(app.frameUntil([&app] { return app->startFailure().has_value(); }));
        EXPECT_EQ(app->startFailure(), "The scenario \"none.xml\" could not be loaded");
    }
    // Clears the shared parameters once the application is gone, so later tests get the default
    // path again.
    platform::HostParameters::set({});
}

TEST(ApplicationStartTest, KeyDShowsHidesAndShowsTheCoordinatesAndOtherKeysDoNothing) {
    ScopedApplication app(QUORVENT_CONTENT);
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); }));
    const auto& engine = *app->skerrowinEngine->engine;
    // Sends the key press straight to the stage, where the application has to be listening; no
    // window or real keyboard takes part.
    const auto press = [&app](std::uint32_t key) {
        platform::events::KeyboardEvent event(platform::events::KeyboardEvent::KEY_DOWN, key);
        app.stage->dispatchEvent(event);
    };
    // Another key goes first, while nothing is shown yet, so a handler that reacts to any key is
    // caught before D is tried.
    press(platform::ui::Keyboard::C);
    EXPECT_EQ(engine.getEntity("coords-debug"), nullptr);
    EXPECT_EQ(app->m_coordDebugEntity, nullptr);
    std::vector<bool> shown;
    // Three presses, not two: the third shows that the entity can be added again after it was
    // removed.
    for (int presses = 0; presses < 3; ++presses) {
        press(platform::ui::Keyboard::D);
        shown.push_back(engine.getEntity("coords-debug") != nullptr);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

// The camera's least zoom shows the whole height of the scene's pictures: none (nothing drawn) keeps the
// default, and one taller than the most zoom allows gives that most.
TEST(ApplicationStartTest, TheZoomLimitsFollowTheScenesPicturesWithinTheirBounds) {
    ScopedApplication app(QUORVENT_CONTENT);
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); }));
    app.frame();
    auto& camera = *app->skerrowinEngine->cam;
    // The gate's ground is as tall as the view: its own scale, 0.6, is below the least zoom, 1.
    EXPECT_DOUBLE_EQ(camera.getZoomMin(), 1);
    EXPECT_DOUBLE_EQ(camera.getZoomMax(), 2);
    // The zoom starts from the scene's own scale, 0.6, and is held within the limits, so the least
    // zoom of 1 raises it to 1.
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1);

    struct Case {
        std::string label;
        std::vector<std::string> shown;
        double min;
        double zoom;
    };
    // The least zoom is the view's height over the pictures' height. The key's 50 at 12 high means
    // a view 600 high, and 50 is cut to the most zoom, 2, which then also lifts the scale of 0.6
    // to 2. With nothing drawn the default 0.1 stays, and 0.6 lies within 0.1 and 2.
    const std::vector<Case> cases{
        {"nothing drawn: the default least zoom and the scene's own", {}, 0.1, 0.6},
        {"the key alone, 12 high: 50 is more than the most, 2", {"key"}, 2, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Both cases share one application, so visibility is set on every entity that has a
        // display, which also undoes the case before. An empty list hides them all; entities
        // without a display are passed over.
        for (const auto& entity : app->skerrowinEngine->sceneSystem->currentScene()->sceneEntities) {
            if (const auto display = entity->get<quorvent::standard::components::Display>()) {
                display->visible = std::find(test.shown.begin(), test.shown.end(), entity->name()) != test.shown.end();
            }
        }
        // The limits were set for the pictures shown at the start, so the avatar is added again
        // after the change, and one frame runs before the camera is read.
        app->addAvatar();
        app.frame();
        EXPECT_DOUBLE_EQ(camera.getZoomMin(), test.min);
        EXPECT_DOUBLE_EQ(camera.getZoomMax(), 2);
        EXPECT_DOUBLE_EQ(camera.getZoomScale(), test.zoom);
    }
}

} // namespace
