/*
 * Checks which entities LoaderFactory creates for a parser that needs files: "<name>_loading" when
 * something has to be fetched, and "<name>_parsing" with a parser that is ready or waiting. The
 * outcome depends on what the Assets store already holds and which loaders exist in the engine.
 * Tests that really fetch first update the engine, then run the main loop until the local HTTP
 * server's answer has made its way through.
 */
#include "quorvent/assets/factory/LoaderFactory.h"

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/parser/IParser.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/DelayedParser.h"
#include "quorvent/standard/loading/components/MultiDelayedParser.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::assets::factory {
namespace {

using standard::loading::LoadingSystem;
using standard::loading::components::AssetsLoader;
using standard::loading::components::DelayedParser;
using standard::loading::components::MultiDelayedParser;
using standard::loading::components::Parser;
using standard::loading::components::Progress;
using testsupport::HttpResponse;

// Finished from the start, because the tests look at how the factory wraps a parser and not at
// parsing.
class NoParser : public parser::IParser {
public:
    void parse(double) override {}
    bool isFinished() const override { return true; }
    double getProgress() const override { return 1; }
};

// Members are built in order of declaration, and the order matters: the server needs loop, and the
// factory needs assets, engine and the server's address.
class LoaderFactoryTest : public ::testing::Test {
protected:
    LoaderFactoryTest() {
        // The one file the server offers; requests for other names, such as "missing.txt", end
        // without content.
        server.route("/res/a.txt", HttpResponse(200, "a"));
        engine.addSystem(loading, 10);
    }
    // The engine does not own the system. It is detached here, before the members are destroyed,
    // because loading goes before engine.
    ~LoaderFactoryTest() override { engine.removeSystem(loading); }

    std::shared_ptr<core::entity::Entity> entity(const std::string& name) const { return engine.getEntity(name); }
    // Requires the entity to exist, since the result of the lookup is dereferenced unchecked.
    std::shared_ptr<Parser> parserOf(const std::string& name) const { return entity(name)->get<Parser>(); }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    Assets assets;
    core::Engine engine;
    LoadingSystem loading;
    LoaderFactory factory{&assets, &engine, server.url("/res/")};
    std::shared_ptr<parser::IParser> work = std::make_shared<NoParser>();
};

// The stored text is empty on purpose: presence in the store decides, not content.
TEST_F(LoaderFactoryTest, AFileInTheStoreIsParsedAtOnceWithoutLoading) {
    assets.addRawText("a.txt", "");
    factory.createForSingle("N", "a.txt", work, {.parseWeight = 0.5});
    EXPECT_EQ(entity("N_loading"), nullptr);
    ASSERT_NE(entity("N_parsing"), nullptr);
    EXPECT_TRUE(parserOf("N_parsing")->ready);
    EXPECT_EQ(parserOf("N_parsing")->parser, work);
    EXPECT_EQ(entity("N_parsing")->get<Progress>()->weight, 0.5);
}

TEST_F(LoaderFactoryTest, AMissingFileGetsALoaderAndAParserWaitingForIt) {
    factory.createForSingle("N", "a.txt", work, {.loadWeight = 2.0, .parseWeight = 0.5});
    auto loadingEntity = entity("N_loading");
    ASSERT_NE(loadingEntity, nullptr);
    auto loader = loadingEntity->get<AssetsLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->hasAsset("a.txt"));
    EXPECT_EQ(loadingEntity->get<Progress>()->weight, 2.0);
    auto parser = parserOf("N_parsing");
    EXPECT_FALSE(parser->ready);
    // The update gives the loading system its turn; the answer then comes through the main loop.
    // Both are needed before the parser turns ready.
    engine.update(0.016);
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return parser->ready; }));
    EXPECT_EQ(assets.getRawText("a.txt"), "a");
}

// The store is still empty when the second call is made, so the factory has to find the file in
// the first call's loader. The single request at the end proves that the two share one download.
TEST_F(LoaderFactoryTest, AFileBeingFetchedIsWaitedForNotRequestedAgain) {
    factory.createForSingle("first", "a.txt", work);
    factory.createForSingle("second", "a.txt", work);
    EXPECT_EQ(entity("second_loading"), nullptr);
    auto parser = parserOf("second_parsing");
    EXPECT_FALSE(parser->ready);
    engine.update(0.016);
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return parser->ready; }));
    EXPECT_EQ(server.requests().size(), 1u);
}

// The engine is not updated again after the download ends, so the finished loader is still
// present. A parser made now must not wait for an ending that has already happened.
TEST_F(LoaderFactoryTest, ALoaderThatHasEndedButIsNotClosedYetGivesAReadyParser) {
    factory.createForSingle("first", "missing.txt", work);
    auto loader = entity("first_loading")->get<AssetsLoader>();
    engine.update(0.016);
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return loader->allFinished; }));
    factory.createForSingle("second", "missing.txt", work);
    EXPECT_EQ(entity("second_loading"), nullptr);
    EXPECT_TRUE(parserOf("second_parsing")->ready);
}

TEST_F(LoaderFactoryTest, ManyFilesWaitForEachLoaderOnceAndLoadOnlyTheNewOnes) {
    factory.createLoader("A", {"x.txt", "y.txt"});
    factory.createLoader("B", {"z.txt"});
    assets.addRawText("done.txt", "");
    factory.createForMultiple("M", {"x.txt", "done.txt", "y.txt", "z.txt", "new1.txt", "new2.txt"}, work);
    auto loader = entity("M_loading")->get<AssetsLoader>();
    EXPECT_TRUE(loader->hasAsset("new1.txt"));
    EXPECT_TRUE(loader->hasAsset("new2.txt"));
    EXPECT_EQ(loader->getItemNb(), 2);
    auto parser = std::dynamic_pointer_cast<MultiDelayedParser>(parserOf("M_parsing"));
    ASSERT_NE(parser, nullptr);
    // Six files but three waits: x.txt and y.txt share loader A, z.txt is in B, and the two new
    // files share M's own loader. done.txt is already stored and adds none.
    EXPECT_EQ(parser->signalsToWait(), 3);
}

TEST_F(LoaderFactoryTest, ManyFilesAllInTheStoreGiveOnlyAReadyParser) {
    assets.addRawText("a.txt", "");
    assets.addRawText("b.txt", "");
    factory.createForMultiple("M", {"a.txt", "b.txt"}, work);
    EXPECT_EQ(entity("M_loading"), nullptr);
    EXPECT_TRUE(parserOf("M_parsing")->ready);
}

TEST_F(LoaderFactoryTest, WithoutProgressNoUnitIsMade) {
    factory.createForSingle("N", "a.txt", work, {.progress = false});
    EXPECT_FALSE(entity("N_loading")->has<Progress>());
    EXPECT_FALSE(entity("N_parsing")->has<Progress>());
}

TEST_F(LoaderFactoryTest, NotLinkedEntitiesStayOutOfTheEngine) {
    factory.autoLinkToEngine = false;
    factory.createForSingle("N", "a.txt", work);
    // With linking off, neither the loader's nor the parser's entity may reach the engine.
    EXPECT_EQ(engine.getEntityQuantity(), 0);
}

TEST_F(LoaderFactoryTest, TheCacheFlagOffDownloadsPastAnyCache) {
    factory.createForSingle("N", "a.txt", work, {.useCache = false});
    auto parser = parserOf("N_parsing");
    engine.update(0.016);
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return parser->ready; }));
    ASSERT_EQ(server.requests().size(), 1u);
    // The extra query parameter changes the address, so a cache that goes by address finds no
    // match.
    EXPECT_NE(server.requests()[0].target.find("rand="), std::string::npos);
}

// A null archive counts as loaded but a null bitmap does not. A name with an unfamiliar extension
// counts once it is stored as raw text.
TEST_F(LoaderFactoryTest, WhatCountsAsLoaded) {
    assets.addRawText("empty.txt", "");
    assets.addZip("released.zip", nullptr);
    assets.addBitmapData("none.png", nullptr);
    assets.addRawText("strange.unknown", "text");
    EXPECT_TRUE(factory.isLoaded("empty.txt"));
    EXPECT_TRUE(factory.isLoaded("released.zip"));
    EXPECT_FALSE(factory.isLoaded("none.png"));
    EXPECT_TRUE(factory.isLoaded("strange.unknown"));
    EXPECT_FALSE(factory.isLoaded("other.unknown"));
    EXPECT_FALSE(factory.isLoaded("missing.zip"));
}

// The null entry stands for an archive that was loaded and then let go, so the parser is ready
// without a loader.
TEST_F(LoaderFactoryTest, AReleasedArchiveIsNotFetchedAgain) {
    assets.addZip("model.zip", nullptr);
    factory.createForSingle("model", "model.zip", work, {.loadWeight = 5.0, .parseWeight = 10.0});
    EXPECT_EQ(entity("model_loading"), nullptr);
    EXPECT_TRUE(parserOf("model_parsing")->ready);
}

// Stands apart from the fixture, whose constructor adds a loading system. The absence is logged as
// an error, yet the loader's entity is still created.
TEST(LoaderFactoryWithoutLoadingSystemTest, SaysSoAndStillMakesTheLoader) {
    testsupport::RecordingLog log;
    Assets assets;
    core::Engine engine;
    LoaderFactory factory(&assets, &engine);
    factory.createForSingle("N", "a.txt", std::make_shared<NoParser>());
    EXPECT_NE(engine.getEntity("N_loading"), nullptr);
    EXPECT_TRUE(log.mentions("error", "No loading system"));
}

} // namespace
} // namespace quorvent::assets::factory
