/*
 * Runs real loaders against a local HTTP server, a temporary home folder and the mobile storage
 * protocol, and checks where each item ends up. For an item the loader first asks the storage;
 * failing that it downloads or reads the file, puts the result into the asset library and keeps a
 * copy in the storage. Failures are recorded with a reason and the list continues. The storer
 * tests reuse the same fixture for a loader that fills the storage alone. Frames must be run on
 * the shared main loop for anything to arrive.
 */
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/AssetsStorer.h"

#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/PermissionStatus.h"
#include "platform/StoragePermission.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedRandom.h"
#include "support/TempHome.h"
#include "support/ZipBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::standard::loading::components {
namespace {

using assets::AssetsType;
using assets::storage::impl::MobileProtocol;
using platform::amf::Amf3Value;
using platform::display::BitmapData;
using platform::utils::ByteArray;
using testsupport::HttpResponse;

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Encodes a 2 × 2 image of one colour, so a test can compare any of its pixels after the trip
// through server, decoder and cache.
std::string pngFile(std::uint32_t colour) {
    return asText(platform::display::PngCodec::encode(*BitmapData::create(2, 2, true, colour)));
}

class AssetsLoaderTest : public ::testing::Test {
protected:
    AssetsLoaderTest() {
        server.route("/res/a.txt", HttpResponse(200, "text of a"));
        server.route("/res/b.png", HttpResponse(200, pngFile(0xFF00FF00u)));
        server.route("/res/c.csv", HttpResponse(200, "Id;fr\r\nx;y\r\n"));
        server.route("/res/m.zip", HttpResponse(200, asText(testsupport::ZipBuilder().file("d.xml", "<m/>").bytes())));
        server.route("/res/tone.mp3", HttpResponse(200, asText(testsupport::toneMp3())));
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end.
        server.route("/res/data.bin", HttpResponse(200, std::string("\x00\x01\x02", 3)));
        // Answers with status 200 but no image, so the failure arises in decoding and not in the
        // transfer.
        server.route("/res/broken.png", HttpResponse(200, "<html>an error page</html>"));
        server.route("/res/error.txt", HttpResponse(500, "server error"));
        HttpResponse cutShort(200, std::string(100, 'x'));
        // Announces 1000 bytes and sends 100, which makes the transfer end early.
        cutShort.announcedLength = 1000;
        server.route("/res/short.txt", cutShort);
    }
    ~AssetsLoaderTest() override {
        // The permission status is set through a static function and outlasts the test, so it is
        // put back for the tests that follow AStorageErrorKeepsTheDownloadedAsset.
        platform::StoragePermission::setStatus(platform::PermissionStatus::granted);
        // Lets work still queued on the shared loop run while the server and the fixture exist.
        testsupport::runFrames(loop, 2);
    }

    std::unique_ptr<AssetsLoader> loaderOf(std::vector<std::string> items, bool useCache = true,
                                           std::optional<AssetsType> type = std::nullopt) {
        auto loader = std::make_unique<AssetsLoader>(std::move(items), &assets, server.url("/res/"), useCache, type);
        loader->setStorageProtocol(protocol);
        return loader;
    }

    // Runs the loader to its end; then a few more frames, in which nothing more may happen.
    void run(AssetsLoader& loader) {
        int completions = 0;
        loader.completed.add([&completions] { ++completions; });
        loader.itemFinished.add(
            [this](const std::string& item, const bool& success) { finished.emplace_back(item, success); });
        loader.start();
        ASSERT_TRUE(testsupport::runUntil(loop, [&] { return completions > 0; }));
        testsupport::runFrames(loop, 5);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(loader.allFinished);
    }

    std::filesystem::path cacheFile(const std::string& item) const { return home.storage() / "cache" / item; }

    // Targets include the query string and stand in order of arrival, so a test sees both which
    // items reached the server and how often.
    std::vector<std::string> requested() const {
        std::vector<std::string> targets;
        for (const auto& request : server.requests()) {
            targets.push_back(request.target);
        }
        return targets;
    }

    // Comes first so that the temporary folder exists before the other members are built and is
    // removed only after they are gone.
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    testsupport::ScopedAudioDriver driver{"dummy"};
    // The loop is a single instance shared by the whole process, and the server must run on the
    // same one as the loaders.
    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    assets::Assets assets;
    std::shared_ptr<MobileProtocol> protocol = std::make_shared<MobileProtocol>();
    std::vector<std::pair<std::string, bool>> finished;
};

TEST_F(AssetsLoaderTest, EveryKindOfAssetReachesItsLibraryAndTheCache) {
    auto loader = loaderOf({"a.txt", "b.png", "m.zip", "tone.mp3", "data.bin"});
    run(*loader);
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    ASSERT_NE(assets.getBitmapData("b.png"), nullptr);
    EXPECT_EQ(assets.getBitmapData("b.png")->getPixel32(1, 1), 0xFF00FF00u);
    ASSERT_NE(assets.getZip("m.zip"), nullptr);
    EXPECT_TRUE(assets.getZip("m.zip")->fileExists("d.xml"));
    ASSERT_NE(assets.getSound("tone.mp3"), nullptr);
    EXPECT_NE(assets.getSound("tone.mp3")->sound, nullptr);
    // No extension: the type other, downloaded as text.
    EXPECT_EQ(*assets.getOther("data.bin").text(), std::string("\x00\x01\x02", 3));
    // "data.bin" is left out on purpose: an item of that kind does not go into the storage.
    for (const char* item : {"a.txt", "b.png", "m.zip", "tone.mp3"}) {
        EXPECT_TRUE(protocol->isStored(item)) << item;
    }
    EXPECT_TRUE(log.contains("verbose", "\"tone.mp3\" finished loading."));
}

TEST_F(AssetsLoaderTest, AFailingItemInTheMiddleIsRecordedAndTheListGoesOn) {
    auto loader = loaderOf({"a.txt", "missing.png", "b.png"});
    run(*loader);
    EXPECT_EQ(finished,
              (std::vector<std::pair<std::string, bool>>{{"a.txt", true}, {"missing.png", false}, {"b.png", true}}));
    // For an image the reason is the bare error, while a text item gets "IOError - " in front, as
    // the next test shows.
    EXPECT_EQ(assets.getFailReason("missing.png"), "2:HTTP status 404");
    EXPECT_TRUE(assets.exists("a.txt", AssetsType::text));
    EXPECT_TRUE(assets.exists("b.png", AssetsType::bitmapData));
    EXPECT_FALSE(protocol->isStored("missing.png"));
}

TEST_F(AssetsLoaderTest, EveryFailureEndsItsItemWithItsReason) {
    // Opening a listener and closing it again yields a port on which nothing answers, so the
    // connection is refused.
    testsupport::LoopbackListener closed;
    const auto refusedPort = closed.port();
    closed.close();
    auto loader = loaderOf({"missing.txt", "error.txt", "short.txt", "broken.png", "gui.swf", "a.txt"});
    run(*loader);
    auto refused = std::make_unique<AssetsLoader>(std::vector<std::string>{"c.csv"}, &assets,
                                                  fmt::format("http://127.0.0.1:{}/", refusedPort));
    refused->setStorageProtocol(protocol);
    run(*refused);

    // Six items from the first loader and one from the second, each ended exactly once.
    EXPECT_EQ(finished.size(), 7u);
    EXPECT_EQ(assets.getFailReason("missing.txt"), "IOError - 2:HTTP status 404");
    EXPECT_EQ(assets.getFailReason("error.txt"), "IOError - 2:HTTP status 500");
    // rfind with position 0 tests for a prefix. If no reason was recorded, the empty string does
    // not match and the check fails.
    EXPECT_EQ(assets.getFailReason("short.txt").value_or("").rfind("IOError - 1:", 0), 0u);
    EXPECT_EQ(assets.getFailReason("broken.png").value_or("").rfind("4:cannot decode the image", 0), 0u);
    EXPECT_NE(assets.getFailReason("gui.swf").value_or("").find("not supported on this platform"), std::string::npos);
    EXPECT_EQ(assets.getFailReason("c.csv").value_or("").rfind("IOError - 1:", 0), 0u);
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    // The good item stands last, after five failures of different kinds, which shows that none of
    // them ended the list.
    EXPECT_FALSE(assets.hasFailed("a.txt"));
    EXPECT_TRUE(log.mentions("error", "This Assets failed at loading : broken.png"));
}

TEST_F(AssetsLoaderTest, ACachedItemIsReadBackWithoutARequestAndNotStoredAgain) {
    auto first = loaderOf({"a.txt", "b.png"});
    run(*first);
    ASSERT_EQ(requested().size(), 2u);
    // Forgets the "stored !" messages of the first run, since the end of the test checks that the
    // second run adds none.
    log.clear();

    // A fresh library, so the texts and pixels found in it can only have come from the second
    // loader.
    assets::Assets again;
    auto second =
        std::make_unique<AssetsLoader>(std::vector<std::string>{"a.txt", "b.png"}, &again, server.url("/res/"));
    second->setStorageProtocol(protocol);
    run(*second);
    // Still the two requests of the first run: both items came from the storage.
    EXPECT_EQ(requested().size(), 2u);
    EXPECT_EQ(again.getRawText("a.txt"), "text of a");
    ASSERT_NE(again.getBitmapData("b.png"), nullptr);
    EXPECT_EQ(again.getBitmapData("b.png")->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_FALSE(log.mentions("info", "stored !"));
}

// An author's edit shows on the next load whatever the storage holds, and an unchanged file is still served
// from the storage.
TEST_F(AssetsLoaderTest, ACopyOfAnApplicationFileIsReadAgainOnceTheFileChanged) {
    const auto folder = home.home() / "content";
    // Remembers the folder before it is replaced and puts it back at the end of the scope, also
    // when a failed ASSERT leaves the test early.
    const struct Application {
        std::filesystem::path previous = platform::Folders::application();
        ~Application() { platform::Folders::setApplication(previous); }
    } restored;
    platform::Folders::setApplication(folder);
    const auto file = folder / "res" / "texts.csv";
    std::filesystem::create_directories(file.parent_path());
    const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
    // Each call uses a new library and a new loader, so only the storage carries anything from one
    // call to the next. Without a base address the item is read from the application folder.
    const auto load = [&] {
        assets::Assets loaded;
        AssetsLoader loader({"res/texts.csv"}, &loaded, std::nullopt);
        loader.setStorageProtocol(protocol);
        run(loader);
        return loaded.getRawText("res/texts.csv").value_or("(none)");
    };

    write("Id;en\ngoal;Find the key\n");
    EXPECT_EQ(load(), "Id;en\ngoal;Find the key\n");
    log.clear();
    EXPECT_EQ(load(), "Id;en\ngoal;Find the key\n");
    EXPECT_FALSE(log.mentions("info", "stored !"));

    // "Open the gate" is one character longer than "Find the key", so here the file size changes
    // as well.
    write("Id;en\ngoal;Open the gate\n");
    EXPECT_EQ(load(), "Id;en\ngoal;Open the gate\n");
    EXPECT_TRUE(log.contains("info", "\"res/texts.csv\" changed since it was kept in the storage: it is read again."));
    // The same size, changed later.
    write("Id;en\ngoal;Open the door\n");
    // "door" is as long as "gate", so the size gives nothing away and only the time of writing
    // can. It is moved ahead by 2 s because two writes in quick succession may carry the same
    // time.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(load(), "Id;en\ngoal;Open the door\n");
    // The new content has also replaced the old copy in the storage.
    EXPECT_EQ(protocol->getStored("res/texts.csv"), Amf3Value(std::string("Id;en\ngoal;Open the door\n")));

    // A copy kept without the mark of its file, as an older cache holds them, is not trusted.
    protocol->store("res/texts.csv", Amf3Value(std::string("Id;en\ngoal;stale\n")));
    EXPECT_EQ(load(), "Id;en\ngoal;Open the door\n");
    log.clear();
    EXPECT_EQ(load(), "Id;en\ngoal;Open the door\n");
    EXPECT_FALSE(log.mentions("info", "changed since"));
}

TEST_F(AssetsLoaderTest, TheSameItemTwiceIsReadFromTheCacheTheSecondTime) {
    auto loader = loaderOf({"a.txt", "a.txt"});
    run(*loader);
    // The first pass stores the item before the second one begins, so one request serves both, yet
    // two results are reported.
    EXPECT_EQ(requested(), std::vector<std::string>{"/res/a.txt"});
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(AssetsLoaderTest, WithoutTheCacheFlagEveryItemIsFetchedFreshAndNothingCached) {
    // One random value for each of the two items; 0.5 leads to rand=4999999 in the address. Only
    // the routes with this query return the "fresh" texts, so a request without it would show up
    // in the result.
    testsupport::ScopedRandom random({0.5, 0.5});
    server.route("/res/a.txt?rand=4999999", HttpResponse(200, "fresh a"));
    server.route("/res/c.csv?rand=4999999", HttpResponse(200, "fresh c"));
    protocol->store("a.txt", Amf3Value(std::string("cached a")));
    auto loader = loaderOf({"a.txt", "c.csv"}, false);
    run(*loader);
    EXPECT_EQ(requested(), (std::vector<std::string>{"/res/a.txt?rand=4999999", "/res/c.csv?rand=4999999"}));
    EXPECT_EQ(assets.getRawText("a.txt"), "fresh a");
    // The flag turns off writing as well as reading: the old copy is neither used nor replaced.
    EXPECT_EQ(protocol->getStored("a.txt"), Amf3Value(std::string("cached a")));
    EXPECT_FALSE(protocol->isStored("c.csv"));
}

TEST_F(AssetsLoaderTest, WithoutACacheNothingIsReadOrStored) {
    // No protocol is set on this loader. It works by download alone, unlike the storer further
    // down, which fails without one.
    auto loader = std::make_unique<AssetsLoader>(std::vector<std::string>{"a.txt"}, &assets, server.url("/res/"));
    run(*loader);
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    EXPECT_FALSE(protocol->isStored("a.txt"));
}

TEST_F(AssetsLoaderTest, ADamagedCacheEntryIsDeletedAndDownloadedAgain) {
    // The entries are written straight to disk, past the protocol, which would not produce such
    // content. The folder must be made first, since a stream does not create it.
    std::filesystem::create_directories(cacheFile("b.png").parent_path());
    std::ofstream(cacheFile("b.png"), std::ios::binary) << "\x0C\x09not a png";
    std::ofstream(cacheFile("a.txt"), std::ios::binary) << "\x06\x7F cut";
    auto loader = loaderOf({"b.png", "a.txt"});
    run(*loader);
    EXPECT_EQ(requested(), (std::vector<std::string>{"/res/b.png", "/res/a.txt"}));
    ASSERT_NE(assets.getBitmapData("b.png"), nullptr);
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    EXPECT_FALSE(assets.hasFailed("b.png") || assets.hasFailed("a.txt"));
    // The two entries are reported differently: the image with a warning that its copy is deleted,
    // the text with an error on reading the file. Both end in a new download and a successful
    // item.
    EXPECT_TRUE(log.mentions("warning", "the cached copy is deleted and \"b.png\" downloaded again"));
    EXPECT_TRUE(log.mentions("error", "ERROR on reading file : a.txt"));
    // The fresh downloads replaced the damaged entries.
    EXPECT_EQ(protocol->getStored("a.txt"), Amf3Value(std::string("text of a")));
    EXPECT_TRUE(protocol->isStored("b.png"));
}

TEST_F(AssetsLoaderTest, AStorageErrorKeepsTheDownloadedAsset) {
    // Writing to the storage now fails, but the download does not depend on it. Both items count
    // as successful, and the loss of the cached copy is only logged.
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    auto loader = loaderOf({"a.txt", "b.png"});
    run(*loader);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"a.txt", true}, {"b.png", true}}));
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    EXPECT_NE(assets.getBitmapData("b.png"), nullptr);
    EXPECT_TRUE(log.mentions("error", "Can't keep \"a.txt\" in the storage: "));
    EXPECT_FALSE(protocol->isStored("a.txt"));
}

TEST_F(AssetsLoaderTest, AStorageRefusingThePathFailsTheItemBeforeAnyRequest) {
    auto loader = loaderOf({"../secret.txt", "..\\secret.txt", "a.txt"});
    run(*loader);
    // The two names that climb out of the folder never reach the server. The second does so with a
    // backslash and fails too, although a harmless name with a backslash is downloaded in the next
    // test.
    EXPECT_EQ(requested(), std::vector<std::string>{"/res/a.txt"});
    EXPECT_EQ(assets.getFailReason("../secret.txt").value_or("").rfind("The storage refuses \"../secret.txt\": ", 0),
              0u);
    EXPECT_TRUE(assets.hasFailed("..\\secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(home.storage() / "secret.txt"));
}

// The download turns the backslashes into slashes; the storage, which takes none, is left out.
TEST_F(AssetsLoaderTest, ANameWithBackslashesIsDownloadedAndKeptOutOfTheCache) {
    server.route("/res/a/b.txt", HttpResponse(200, "text of b"));
    for (int time = 0; time < 2; ++time) {
        auto loader = loaderOf({"a\\b.txt"});
        run(*loader);
    }
    EXPECT_EQ(requested(), (std::vector<std::string>{"/res/a/b.txt", "/res/a/b.txt"}));
    // The library keeps the name as it was asked for, with its backslash; only the address is
    // changed.
    EXPECT_EQ(assets.getRawText("a\\b.txt"), "text of b");
    EXPECT_FALSE(assets.hasFailed("a\\b.txt"));
    // Asks for the form with a slash, under which a copy could have been kept by mistake. The
    // second request confirms that nothing was cached.
    EXPECT_FALSE(protocol->isStored("a/b.txt"));
    EXPECT_EQ(log.count("warning", "\"a\\b.txt\" holds a backslash: it is downloaded and not kept in the storage."),
              2u);
}

// Downloaded as text, which the storage keeps only as bytes: such items stay out of the cache, quietly.
TEST_F(AssetsLoaderTest, ItemsOfNoKnownTypeStayOutOfTheCacheWithoutAnError) {
    server.route("/res/LICENSE", HttpResponse(200, "licence text"));
    for (int time = 0; time < 2; ++time) {
        auto loader = loaderOf({"LICENSE", "data.bin"});
        run(*loader);
    }
    EXPECT_EQ(*assets.getOther("LICENSE").text(), "licence text");
    // Two items in two rounds, each downloaded anew: 2 × 2 = 4.
    EXPECT_EQ(requested().size(), 4u);
    EXPECT_FALSE(protocol->isStored("LICENSE"));
    EXPECT_FALSE(protocol->isStored("data.bin"));
    for (const auto& entry : log.entries()) {
        EXPECT_NE(entry.criticality, "error") << entry.message;
    }
}

TEST_F(AssetsLoaderTest, AForcedTypeDecidesTheLoaderAndTheLibrary) {
    auto loader = loaderOf({"a.txt"}, true, AssetsType::bytes);
    run(*loader);
    ASSERT_NE(assets.getBytesData("a.txt"), nullptr);
    EXPECT_EQ(asText(*assets.getBytesData("a.txt")), "text of a");
    // The extension would have made this a text. The forced type moves it to the bytes library,
    // and the storage likewise holds bytes instead of a string.
    EXPECT_FALSE(assets.getRawText("a.txt"));
    EXPECT_EQ(protocol->getStored("a.txt"),
              Amf3Value(std::vector<std::uint8_t>{'t', 'e', 'x', 't', ' ', 'o', 'f', ' ', 'a'}));
}

TEST_F(AssetsLoaderTest, StopAbandonsTheItemAndStartFetchesTheFirstAgain) {
    auto loader = loaderOf({"a.txt", "c.csv"});
    int completions = 0;
    loader->completed.add([&completions] { ++completions; });
    loader->start();
    // Stops before a single frame has run, so the request is under way but no answer was handled.
    // Twenty frames give a late answer time to arrive, and it must have no effect.
    loader->stop();
    testsupport::runFrames(loop, 20);
    EXPECT_FALSE(assets.exists("a.txt"));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(loader->inProgress);
    run(*loader);
    EXPECT_EQ(assets.getRawText("a.txt"), "text of a");
    EXPECT_EQ(assets.getRawText("c.csv"), "Id;fr\r\nx;y\r\n");
}

TEST_F(AssetsLoaderTest, ProgressAndListQueries) {
    auto loader = loaderOf({"a.txt", "b.png"});
    EXPECT_EQ(loader->getItemNb(), 2);
    // Before the start the position counts as one before the first item, which gives -1 / 2 =
    // -0.5. Code that shows this value has to expect a negative number.
    EXPECT_DOUBLE_EQ(loader->getProgress(), -0.5);
    EXPECT_TRUE(loader->hasAsset("b.png"));
    // Names are compared as written; "./b.png" is not reduced to "b.png".
    EXPECT_FALSE(loader->hasAsset("./b.png"));
    auto empty = loaderOf({});
    run(*empty);
    // An empty list counts as complete, with no division by its zero items.
    EXPECT_DOUBLE_EQ(empty->getProgress(), 1);
}

TEST_F(AssetsLoaderTest, ALoaderDestroyedWhileFetchingLeavesNothingBehind) {
    auto loader = loaderOf({"a.txt"});
    loader->start();
    testsupport::runFrames(loop, 1);
    // Destroys the loader one frame into its request. An answer arriving in the frames below must
    // find neither the loader nor a way into the library.
    loader.reset();
    testsupport::runFrames(loop, 20);
    EXPECT_FALSE(assets.exists("a.txt"));
}

class AssetsStorerTest : public AssetsLoaderTest {
protected:
    std::unique_ptr<AssetsStorer> storerOf(std::vector<std::string> items) {
        // Takes no asset library: what it downloads goes to the storage alone. It is still an
        // AssetsLoader, so the inherited run can drive it.
        auto storer = std::make_unique<AssetsStorer>(std::move(items), server.url("/res/"));
        storer->setStorageProtocol(protocol);
        return storer;
    }
};

TEST_F(AssetsStorerTest, FillsTheCacheOnlyAndSkipsWhatIsThere) {
    protocol->store("a.txt", Amf3Value(std::string("cached a")));
    auto storer = storerOf({"a.txt", "b.png", "missing.txt"});
    run(*storer);
    EXPECT_EQ(finished,
              (std::vector<std::pair<std::string, bool>>{{"a.txt", true}, {"b.png", true}, {"missing.txt", false}}));
    // "a.txt" is reported as a success without a request because a copy is there, and that copy is
    // left as it was.
    EXPECT_EQ(requested(), (std::vector<std::string>{"/res/b.png", "/res/missing.txt"}));
    EXPECT_TRUE(protocol->isStored("b.png"));
    EXPECT_EQ(protocol->getStored("a.txt"), Amf3Value(std::string("cached a")));
    EXPECT_TRUE(log.contains("info", "asset \"a.txt\" is already stored, skipping."));
    EXPECT_TRUE(log.contains("error", "loading for missing.txt failed, reason : IOError - 2:HTTP status 404"));
    EXPECT_FALSE(assets.exists("b.png"));
}

TEST_F(AssetsStorerTest, WithoutACacheEveryItemFailsAndIsLogged) {
    auto storer = std::make_unique<AssetsStorer>(std::vector<std::string>{"a.txt"}, server.url("/res/"));
    run(*storer);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"a.txt", false}}));
    EXPECT_TRUE(log.contains("error",
                             "loading for a.txt failed, reason : StorageProtocol not setted, AssetsStorer "
                             "won't work, skipping loading of \"a.txt\"."));
    // Having nowhere to put the item, the storer reports a failure before it contacts the server,
    // and still runs its list to the end.
    EXPECT_TRUE(requested().empty());
}

} // namespace
} // namespace quorvent::standard::loading::components
