#pragma once

#include "game/Application.h"
#include "game/Main.h"
#include "platform/MainLoop.h"
#include "platform/Random.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/text/TextField.h"
#include "support/GameFixtures.h"
#include "support/RecordingLog.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport::game {

// The game played in process by a scripted input, as the headless program plays it: its pictures land in
// the test's home, its log is recorded.
class HeadlessPlay : public testing::Test {
protected:
    // A script that seeds the random numbers leaves them seeded: the tests after it draw from the system again.
    ~HeadlessPlay() override { platform::Random::use(nullptr); }

    static std::string fileText(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Plays the scripted input `text` for `frames` frames on the application of `app`, the version label
    // hidden (its red would count as the avatar); nothing when the script does not parse.
    std::optional<platform::app::StageRunner::Result> play(ScopedApplication& app, const std::string& text,
                                                           std::int64_t frames) const {
        std::vector<std::string> errors;
        auto script = platform::app::ScriptedInput::parse(text, "play", errors);
        if (!errors.empty()) {
            ADD_FAILURE() << errors.front();
            return std::nullopt;
        }
        Main::version.lock()->setVisible(false);
        platform::app::StageRunner runner(*app.stage, platform::MainLoop::instance());
        runner.setPictureFolder(home.home());
        runner.setScript(std::move(script));
        runner.setScriptFrame({Application::screenUtilityWidth, Application::screenUtilityHeigth});
        return runner.run(frames);
    }

    // A picture the play took; null when there is none.
    std::shared_ptr<platform::display::BitmapData> picture(const std::string& name) const {
        const std::string text = fileText(home.home() / name);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        std::string error;
        return platform::display::PngCodec::decode(bytes, error);
    }

    // The scenario's traces, in order.
    std::vector<std::string> traces() const {
        std::vector<std::string> lines;
        for (const auto& entry : log.entries()) {
            if (entry.message.starts_with("trace script : ")) {
                lines.push_back(entry.message);
            }
        }
        return lines;
    }

    TempHome home;
    RecordingLog log;
};

} // namespace testsupport::game
