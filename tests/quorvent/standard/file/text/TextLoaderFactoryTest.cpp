/*
 * Follows a text table from its file name to the library. The factory chooses a parser by the
 * extension, asks for the file under the folder's path and files the table under the short name.
 * The first fixture stops at the entity that carries the parser and runs no frames. The second
 * drives the whole chain: frames on a virtual clock, a loopback server, and the loading, parsing
 * and progress systems, until the progress system raises its completed signal.
 */
#include "quorvent/standard/file/text/TextLoaderFactory.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/parser/TextCsvParser.h"
#include "quorvent/standard/file/text/parser/TextJsonParser.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"
#include "support/EcsFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLoadingScreen.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorvent::standard::file::text {
namespace {

using loading::components::Parser;
using testsupport::HttpResponse;

class TextLoaderFactoryTest : public ::testing::Test {
protected:
    std::shared_ptr<Parser> parserOf(const std::string& name) const {
        // The entity is named after the file as it was passed to create, with "_parsing" added and
        // without the folder. Null means that no parsing was started.
        auto entity = engine.getEntity(name);
        return entity == nullptr ? nullptr : entity->get<Parser>();
    }

    testsupport::RecordingLog log;
    assets::Assets assets;
    TextLibrary lib;
    core::Engine engine;
    // The two factories keep to this order because each is handed pointers to members declared
    // above it.
    assets::factory::LoaderFactory factory{&assets, &engine};
    TextLoaderFactory texts{&factory, &lib, "res/"};
};

TEST_F(TextLoaderFactoryTest, TheExtensionChoosesTheReaderWhateverItsCase) {
    // With the raw text already in the assets under the full path, create gets to the parsing
    // entity at once, and no server or frame is needed.
    assets.addRawText("res/texts.CSV", "Id\n");
    assets.addRawText("res/a.json", "{}");
    texts.create("texts.CSV");
    texts.create("a.json");
    ASSERT_NE(parserOf("texts.CSV_parsing"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<parser::TextCsvParser>(parserOf("texts.CSV_parsing")->parser), nullptr);
    ASSERT_NE(parserOf("a.json_parsing"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<parser::TextJsonParser>(parserOf("a.json_parsing")->parser), nullptr);
}

TEST_F(TextLoaderFactoryTest, TheFolderIsPutBeforeTheDownloadOnly) {
    assets.addRawText("res/a.json", R"({"rows": {"x": {"fr": "y"}}})");
    texts.create("a.json");
    // The parser is called by hand in place of the parsing system; the budget is enough for this
    // small table to finish in one call.
    parserOf("a.json_parsing")->parser->parse(0.05);
    EXPECT_NE(lib.get("a.json").as<TextFile>(), nullptr);
    EXPECT_EQ(texts.withFolder("a.json"), "res/a.json");
}

TEST_F(TextLoaderFactoryTest, AnUnknownExtensionLoadsNothing) {
    texts.create("texts.txt");
    // An unsupported extension is turned down before any entity is made, so nothing is left
    // waiting in the engine.
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_TRUE(
        log.contains("error", "TextFile of type \"txt\" not supported, skipping loading (file \"texts.txt\")."));
}

TEST_F(TextLoaderFactoryTest, ATableAlreadyInTheLibraryIsNotLoadedAgain) {
    // The library is asked by the short name. A table already there only leads to an information
    // entry, not an error.
    lib.add("a.csv", std::shared_ptr<TextFile>(std::make_shared<TextFile>()));
    texts.create("a.csv");
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_TRUE(log.contains("info", "Trying to create the text file \"a.csv\", but it already exists in library."));
}

// The whole road over real HTTP: the engine runs frame by frame on a virtual clock with the three loading
// systems, the text loader factory fetches from a loopback server, the screen shows the progress.
class TextLoadingEndToEndTest : public ::testing::Test {
protected:
    TextLoadingEndToEndTest() {
        server.route("/res/dialogs.csv", HttpResponse(200, "Id;fr;en\r\nhello;bonjour;hello\r\nbye;au revoir;bye\r\n"));
        server.route("/res/items.json", HttpResponse(200, R"({"items": {"key": {"name": "Key", "weight": 2}}})"));
        progress.setLoadingScreen(screen);
        // The recording system has priority 0 and so comes first in a frame, before loading,
        // parsing and progress at 10, 11 and 12. The trace and the frame counter depend on that.
        engine.addSystem(frames, 0);
        engine.addSystem(loadingSystem, 10);
        engine.addSystem(parsing, 11);
        engine.addSystem(progress, 12);
        clock.add({&engine, &core::Engine::update});
        clock.start();
        progress.completed.addOnce([this] {
            completedFrame = frameCount;
            trace.push_back("completed");
        });
        engine.updateComplete.add([this] {
            // Keeps the first frame that ends with no entities left; the last condition passes
            // over the opening frame.
            if (engine.getEntityQuantity() == 0 && cleanedFrame < 0 && frameCount > 1) {
                cleanedFrame = frameCount;
            }
        });
    }
    ~TextLoadingEndToEndTest() override {
        // The clock stops first so that no update runs while systems are taken out. The three
        // loading systems are declared after the engine and destroyed before it, so they have to
        // be removed here while they still exist.
        clock.stop();
        engine.removeSystem(progress);
        engine.removeSystem(parsing);
        engine.removeSystem(loadingSystem);
        engine.removeSystem(frames);
    }

    // Frames of 16 ms of the virtual clock until completion; false when it never comes.
    bool runToCompletion() {
        // The limit is in real time, because the loopback requests take real time however far the
        // virtual clock is moved. The short sleep between frames leaves them room to finish.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (completedFrame < 0 && std::chrono::steady_clock::now() < deadline) {
            virtualClock->advance(16);
            loop.runFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return completedFrame >= 0;
    }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
    testsupport::ScopedVirtualClock virtualClock;
    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<testsupport::RecordingLoadingScreen> screen =
        std::make_shared<testsupport::RecordingLoadingScreen>();
    std::vector<std::string> trace;
    int frameCount = 0;
    int completedFrame = -1;
    int cleanedFrame = -1;
    testsupport::ecs::RecordingSystem frames{"frame", trace};
    core::Engine engine;
    loading::LoadingSystem loadingSystem;
    loading::ParsingSystem parsing;
    loading::ProgressSystem progress{layer.get()};
    tools::time::tick::FrameTickProvider clock{loop};
    assets::Assets assets;
    TextLibrary lib;
    assets::factory::LoaderFactory factory{&assets, &engine, server.url("/")};
    TextLoaderFactory texts{&factory, &lib, "res/"};
};

TEST_F(TextLoadingEndToEndTest, TablesLoadOverFramesBehindTheLoadingScreen) {
    // The counter goes up inside the first system's update, so anything raised earlier in a frame
    // still sees the number of the frame before.
    frames.onUpdate = [this] { ++frameCount; };
    texts.create("dialogs.csv");
    texts.create("items.json");
    // The screen must be up as soon as loading is asked for, before a single frame has run.
    EXPECT_TRUE(screen->shown);
    ASSERT_TRUE(runToCompletion());

    auto dialogs = lib.get("dialogs.csv").as<TextFile>();
    auto items = lib.get("items.json").as<TextFile>();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(dialogs->getCell("bye", "fr"), "au revoir");
    EXPECT_EQ(items->getCell("key", "name"), "Key");

    ASSERT_FALSE(screen->progresses.empty());
    // Progress may stand still but not fall back, and it has to start below 1 and end exactly
    // there.
    EXPECT_TRUE(std::ranges::is_sorted(screen->progresses));
    EXPECT_LT(screen->progresses.front(), 1);
    EXPECT_EQ(screen->progresses.back(), 1);
    EXPECT_FALSE(screen->shown);
    // Raised at the start of the frame after the cleaning one, before any system of that frame.
    EXPECT_EQ(completedFrame, cleanedFrame);
    auto completed = std::ranges::find(trace, "completed");
    ASSERT_NE(completed, trace.end());
    // The next entry is read below, so there has to be one.
    ASSERT_NE(completed + 1, trace.end());
    EXPECT_EQ(*(completed + 1), "frame update");
    EXPECT_EQ(engine.getEntityQuantity(), 0);
}

TEST_F(TextLoadingEndToEndTest, AMissingTableIsRecordedAndTheLoadingStillCompletes) {
    frames.onUpdate = [this] { ++frameCount; };
    texts.create("dialogs.csv");
    // No route is set for this file. A failed download must still count as done, or the run would
    // only end at the time limit.
    texts.create("missing.csv");
    ASSERT_TRUE(runToCompletion());
    EXPECT_NE(lib.get("dialogs.csv").as<TextFile>(), nullptr);
    EXPECT_FALSE(lib.exists("missing.csv"));
    // The failure is recorded under the download path with the folder, while the library is asked
    // by the short name.
    EXPECT_TRUE(assets.hasFailed("res/missing.csv"));
    EXPECT_TRUE(log.contains("error",
                             "Text file \"res/missing.csv\" (id : \"missing.csv\") not found in assets. "
                             "Creation stopped."));
    EXPECT_FALSE(screen->shown);
}

} // namespace
} // namespace quorvent::standard::file::text
