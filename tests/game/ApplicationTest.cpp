#include "game/Application.h"

#include "game/Main.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/version/Version.h"
#include "support/GameFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::game::ScopedApplication;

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
    ASSERT_NE(app->skerrowinEngine, nullptr);
    EXPECT_EQ(app->skerrowinCreator, app->skerrowinEngine->entityCreator);
    EXPECT_EQ(app->m_esm, app->skerrowinEngine->get());
    EXPECT_EQ(app->skerrowinEngine->tickProvider, app->m_tickEngine);
    EXPECT_NE(app->externalConfig, nullptr);
    EXPECT_EQ(app->gps, nullptr);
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

// The application's steps log under its own name, in the order they run within the constructor.
TEST(ApplicationTest, TheConstructorAssemblesTheEngineAndEntersInit) {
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
                         "info loadNeededFiles assets , , ===== Load needed files =====",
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
    EXPECT_EQ(names, (std::vector<std::string>{"sceneLayer", "uiLayer", "popuplayer", "loadingLayer", "debugLayer",
                                               "mask-layer"}));
    auto& stage = *app.stage;
    const auto label = Main::version.lock();
    ASSERT_NE(label, nullptr);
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
    EXPECT_EQ(screen, esm.loadingScreen);
}

TEST(ApplicationTest, TheEngineRunsOnEveryFrame) {
    ScopedApplication app;
    int updates = 0;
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
            red += r > 0xC0 && g < 0x40 && b < 0x40 ? 1 : 0;
            light += r > 0xC0 && g > 0xC0 && b > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(light, red / 2);
}

} // namespace
