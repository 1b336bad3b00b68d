/*
 * Runs the asset loaders on the platform main loop, mostly against a loopback HTTP server, and
 * checks what they raise and when. A test sets a route, builds a loader and passes it to
 * loadToEnd, which attaches an Outcome, starts the load and runs frames until a completion or an
 * error has arrived. The tests then read the asset or the error prefix from that Outcome. Loads
 * from bytes bypass the server, so those tests attach the Outcome and run the frames themselves.
 * Address building and the choice of a loader by path are checked without the fixture.
 */
#include "quorvent/assets/loader/BitmapLoader.h"
#include "quorvent/assets/loader/LoadRequest.h"
#include "quorvent/assets/loader/LoaderProvider.h"
#include "quorvent/assets/loader/SoundLoader.h"
#include "quorvent/assets/loader/SwfDataLoader.h"
#include "quorvent/assets/loader/UrlFileLoader.h"
#include "quorvent/assets/loader/ZipDataLoader.h"

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/extractor/GenericExtractor.h"
#include "support/ImageFiles.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedRandom.h"
#include "support/ZipBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace quorvent::assets::loader {
namespace {

using platform::display::BitmapData;
using platform::utils::ByteArray;
using testsupport::HttpResponse;

// Copies by range, so zero bytes inside binary data are kept; a conversion through a C string
// would stop at the first one.
std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The image is 3 wide and 2 high, opaque blue except for a half-transparent red pixel in the last
// column of the last row. Reading back that one pixel shows whether alpha, channel order and
// position survived.
std::string pngFile() {
    auto bitmap = BitmapData::create(3, 2, true, 0xFF0000FFu);
    bitmap->setPixel32(2, 1, 0x80FF0000u);
    return asText(platform::display::PngCodec::encode(*bitmap));
}

// What one loader raised.
struct Outcome {
    // The listeners capture this object's address, so it has to be alive whenever its loader
    // raises something. They must also be attached before the load starts, or an early signal
    // would go uncounted.
    explicit Outcome(ILoader& loader) {
        loader.completed.add([this](const AssetValue& value) {
            ++completions;
            asset = value;
        });
        loader.error.add([this](const std::string& message) { errors.push_back(message); });
        loader.progress.add([this](const double& fraction) { progress.push_back(fraction); });
    }

    // Adds both kinds of ending, so a load that raised a completion and then an error gives 2 and
    // fails a check for 1.
    int ends() const { return completions + static_cast<int>(errors.size()); }

    int completions = 0;
    AssetValue asset;
    std::vector<std::string> errors;
    std::vector<double> progress;
};

class LoadersTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so work still queued on the loop, which
    // outlives the test, can finish while the server exists.
    ~LoadersTest() override { testsupport::runFrames(loop, 2); }

    // Loads the target of the test server and runs frames until the load ended, and a few more, in which
    // nothing else may arrive.
    Outcome loadToEnd(ILoader& loader, const std::string& target, bool cache = true) {
        return loadAddressToEnd(loader, server.url(target), cache);
    }

    // Works in three steps: nothing may be raised during load itself, then frames run until the
    // first ending, then five more frames give a second ending time to show up. The final count
    // must still be 1.
    Outcome loadAddressToEnd(ILoader& loader, const std::string& url, bool cache = true) {
        Outcome outcome(loader);
        loader.load(url, cache);
        EXPECT_EQ(outcome.ends(), 0) << "nothing is raised inside load";
        EXPECT_TRUE(testsupport::runUntil(loop, [&] { return outcome.ends() > 0; }));
        testsupport::runFrames(loop, 5);
        EXPECT_EQ(outcome.ends(), 1);
        return outcome;
    }

    platform::MainLoop& loop = platform::MainLoop::instance();
    // Built from loop, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    testsupport::LoopbackHttpServer server{loop};
};

TEST(LoadRequest, AddressesUseSlashesAndAFreshDownloadCarriesARandomNumber) {
    // The expected numbers fit the random value times 9999999, rounded down: 0.5 gives 4999999.5
    // and so 4999999. The first address below is cacheable and uses up no number, which is why 0.5
    // shows up in the second one.
    testsupport::ScopedRandom random({0.5, 0.999999999, 0.0});
    EXPECT_EQ(LoadRequest::make("http://h/res\\img\\a.png", true).url, "http://h/res/img/a.png");
    EXPECT_EQ(LoadRequest::make("res\\a.png", false).url, "res/a.png?rand=4999999");
    EXPECT_EQ(LoadRequest::make("a.cfg", false).url, "a.cfg?rand=9999998");
    // An address that already has a query is extended with "&"; a second "?" would become part of
    // the value of v.
    EXPECT_EQ(LoadRequest::make("a.cfg?v=2", false).url, "a.cfg?v=2&rand=0");
}

TEST(LoadRequest, FractionOfAnUnknownOrZeroTotalIsZero) {
    EXPECT_EQ(LoadRequest::fraction({50, 200}), 0.25);
    // A floating-point division would give infinity here and NaN for 0 of 0 below, so a zero total
    // has to be handled before dividing.
    EXPECT_EQ(LoadRequest::fraction({50, 0}), 0);
    EXPECT_EQ(LoadRequest::fraction({0, 0}), 0);
}

TEST_F(LoadersTest, TextAndBytesDownloadsCompleteWithTheBody) {
    server.route("/config.cfg", HttpResponse(200, "base-url=http://x/\n"));
    UrlFileLoader text;
    auto textOutcome = loadToEnd(text, "/config.cfg");
    ASSERT_TRUE(textOutcome.asset.isText());
    EXPECT_EQ(*textOutcome.asset.text(), "base-url=http://x/\n");

    // 0xA5 alone is not valid UTF-8, so the body would not survive being treated as text. Its
    // 70000 bytes also exceed 64 KiB.
    const std::string body(70000, '\xA5');
    server.route("/blob", HttpResponse(200, body));
    UrlFileLoader bytes(platform::net::URLLoaderDataFormat::binary);
    auto bytesOutcome = loadToEnd(bytes, "/blob");
    ASSERT_NE(bytesOutcome.asset.as<ByteArray>(), nullptr);
    EXPECT_EQ(asText(*bytesOutcome.asset.as<ByteArray>()), body);
    // The loop sets bounds for the fractions that were raised but does not demand that there were
    // some.
    for (double fraction : bytesOutcome.progress) {
        EXPECT_TRUE(fraction >= 0 && fraction <= 1) << fraction;
    }
}

TEST_F(LoadersTest, ProgressOfABodyOfUnknownLengthIsZeroNotNaN) {
    HttpResponse chunked(200, std::string(5000, 'x'));
    // A chunked HTTP answer carries no Content-Length, so the loader has no total to divide by.
    chunked.chunked = true;
    server.route("/chunked.txt", chunked);
    UrlFileLoader loader;
    auto outcome = loadToEnd(loader, "/chunked.txt");
    EXPECT_EQ(outcome.completions, 1);
    // Without this check the loop below would pass on an empty list. A NaN would fail in the loop,
    // because it compares unequal to 0.
    ASSERT_FALSE(outcome.progress.empty());
    for (double fraction : outcome.progress) {
        EXPECT_EQ(fraction, 0);
    }
}

TEST_F(LoadersTest, AFreshDownloadAsksTheServerWithTheRandomNumber) {
    testsupport::ScopedRandom random({0.25});
    server.route("/a.txt", HttpResponse(200, "a"));
    UrlFileLoader loader;
    loadToEnd(loader, "/a.txt?v=1", false);
    ASSERT_EQ(server.requests().size(), 1u);
    // 0.25 * 9999999 is 2499999.75, rounded down to 2499999. The target is taken from the request
    // the server received, so the number really went over the wire.
    EXPECT_EQ(server.requests()[0].target, "/a.txt?v=1&rand=2499999");
}

// A failed download raises one error, in the form of its loader's family.
struct Failure {
    const char* name;
    HttpResponse response;
    // Both texts are prefixes: the test compares the start of the message and leaves the rest of
    // the reason open.
    std::string textLoaderError;
    std::string imageLoaderError;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of a dump of its bytes.
void PrintTo(const Failure& row, std::ostream* out) {
    *out << row.name;
}

// Announces 5000 bytes but has a body of 1000, so the transfer ends before the promised length is
// reached. The status is 200, so the failure has to be noticed from the length.
HttpResponse cutShort() {
    HttpResponse response(200, std::string(1000, 'z'));
    response.announcedLength = 5000;
    return response;
}

class FailedDownload : public LoadersTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedDownload, RaisesOneErrorWithTheReason) {
    server.route("/file", GetParam().response);
    UrlFileLoader text;
    auto textOutcome = loadToEnd(text, "/file");
    ASSERT_EQ(textOutcome.errors.size(), 1u);
    // rfind with position 0 can match at the start of the string and nowhere else, so a result of
    // 0 means "starts with".
    EXPECT_EQ(textOutcome.errors[0].rfind(GetParam().textLoaderError, 0), 0u) << textOutcome.errors[0];

    BitmapLoader image;
    auto imageOutcome = loadToEnd(image, "/file");
    ASSERT_EQ(imageOutcome.errors.size(), 1u);
    EXPECT_EQ(imageOutcome.errors[0].rfind(GetParam().imageLoaderError, 0), 0u) << imageOutcome.errors[0];
}

// The text loader puts "IOError - " before the same number that the image loader gives bare. In
// these rows 2 goes with an HTTP error status and 1 with a broken transfer.
INSTANTIATE_TEST_SUITE_P(Answers, FailedDownload,
                         ::testing::Values(Failure{"NotFound", HttpResponse(404, "gone"), "IOError - 2:HTTP status 404",
                                                   "2:HTTP status 404"},
                                           Failure{"ServerError", HttpResponse(500), "IOError - 2:HTTP status 500",
                                                   "2:HTTP status 500"},
                                           Failure{"CutShort", cutShort(), "IOError - 1:", "1:"}),
                         [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(LoadersTest, RefusedConnectionsAndAddressesAreErrors) {
    // Opening a listener yields a port that was free a moment ago. The port is read before
    // closing, and after closing nothing listens there, so the connection is refused.
    testsupport::LoopbackListener closed;
    const auto port = closed.port();
    closed.close();
    UrlFileLoader text;
    auto refused = loadAddressToEnd(text, fmt::format("http://127.0.0.1:{}/a.txt", port));
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].rfind("IOError - 1:", 0), 0u) << refused.errors[0];

    UrlFileLoader other;
    // An unsupported scheme is reported as a SecurityError, and loadAddressToEnd makes sure that
    // even this is not raised inside load.
    auto scheme = loadAddressToEnd(other, "ftp://127.0.0.1/a.txt");
    ASSERT_EQ(scheme.errors.size(), 1u);
    EXPECT_EQ(scheme.errors[0].rfind("SecurityError - 1:", 0), 0u) << scheme.errors[0];
}

TEST_F(LoadersTest, UrlFileLoaderDoesNotLoadBytes) {
    testsupport::RecordingLog log;
    UrlFileLoader loader;
    Outcome outcome(loader);
    EXPECT_FALSE(loader.canLoadFromBytes());
    // The call raises neither a completion nor an error and leaves just a log entry. Code that
    // waits for an ending must therefore ask canLoadFromBytes first.
    loader.loadFromBytes(std::make_shared<ByteArray>(ByteArray{1, 2}));
    testsupport::runFrames(loop, 2);
    EXPECT_EQ(outcome.ends(), 0);
    EXPECT_TRUE(log.contains("error", "Can't load bytes with URLLoader"));
}

TEST_F(LoadersTest, ZipDataLoaderReadsTheArchiveOrFails) {
    server.route("/model.zip",
                 HttpResponse(200, asText(testsupport::ZipBuilder().file("descriptor.xml", "<m/>").bytes())));
    // The status is 200 and the download succeeds, so the failure can come from nothing but
    // reading the body as an archive.
    server.route("/page.zip", HttpResponse(200, "<html>a login page</html>"));
    ZipDataLoader good;
    auto archive = loadToEnd(good, "/model.zip");
    ASSERT_NE(archive.asset.as<ZipData>(), nullptr);
    EXPECT_TRUE(archive.asset.as<ZipData>()->fileExists("descriptor.xml"));

    ZipDataLoader bad;
    auto page = loadToEnd(bad, "/page.zip");
    ASSERT_EQ(page.errors.size(), 1u);
    EXPECT_EQ(page.errors[0].rfind("IOError - 4:", 0), 0u) << page.errors[0];
}

TEST_F(LoadersTest, BitmapLoaderDecodesDownloadedImages) {
    server.route("/a.png", HttpResponse(200, pngFile()));
    server.route("/b.jpg", HttpResponse(200, asText(testsupport::jpegFile(4, 4, [](int, int) { return 0x00FF00u; }))));
    server.route("/c.png", HttpResponse(200, "<html>not an image</html>"));
    BitmapLoader png;
    auto pngOutcome = loadToEnd(png, "/a.png");
    ASSERT_NE(pngOutcome.asset.as<BitmapData>(), nullptr);
    EXPECT_EQ(pngOutcome.asset.as<BitmapData>()->getPixel32(2, 1), 0x80FF0000u);

    BitmapLoader jpeg;
    auto jpegOutcome = loadToEnd(jpeg, "/b.jpg");
    ASSERT_NE(jpegOutcome.asset.as<BitmapData>(), nullptr);
    // JPEG is lossy, so the test checks the size and not an exact colour as it does for the PNG.
    EXPECT_EQ(jpegOutcome.asset.as<BitmapData>()->width(), 4);

    BitmapLoader page;
    auto pageOutcome = loadToEnd(page, "/c.png");
    ASSERT_EQ(pageOutcome.errors.size(), 1u);
    EXPECT_EQ(pageOutcome.errors[0].rfind("4:cannot decode the image", 0), 0u) << pageOutcome.errors[0];
}

TEST_F(LoadersTest, BitmapLoaderBuildsFromBytesBetweenFrames) {
    BitmapLoader loader;
    Outcome outcome(loader);
    const auto bytes = pngFile();
    loader.loadFromBytes(std::make_shared<ByteArray>(bytes.begin(), bytes.end()));
    EXPECT_EQ(outcome.ends(), 0);
    // A single frame has to be enough: the result is held back from loadFromBytes itself but may
    // not take longer than the next frame.
    loop.runFrame();
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.asset.as<BitmapData>()->width(), 3);

    // Holds the GIF signature without any image behind it. The same loader and Outcome go on, so
    // completions must stay at 1 while the error is added.
    loader.loadFromBytes(std::make_shared<ByteArray>(ByteArray{'G', 'I', 'F', '8', '9', 'a'}));
    loop.runFrame();
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.errors.size(), 1u);
}

TEST_F(LoadersTest, SoundLoaderDecodesTheDownloadOrFails) {
    testsupport::ScopedAudioDriver driver("dummy");
    server.route("/tone.mp3", HttpResponse(200, asText(testsupport::toneMp3())));
    server.route("/page.mp3", HttpResponse(200, "<html>not a sound</html>"));
    SoundLoader tone;
    auto toneOutcome = loadToEnd(tone, "/tone.mp3");
    auto sound = toneOutcome.asset.as<SoundData>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->sound, nullptr);
    EXPECT_GT(sound->sound->length(), 250);
    // The asset keeps the downloaded bytes unchanged next to the decoded sound.
    EXPECT_EQ(*sound->bytes, testsupport::toneMp3());

    SoundLoader page;
    auto pageOutcome = loadToEnd(page, "/page.mp3");
    ASSERT_EQ(pageOutcome.errors.size(), 1u);
    EXPECT_EQ(pageOutcome.errors[0].rfind("4:cannot decode the sound", 0), 0u) << pageOutcome.errors[0];
}

TEST_F(LoadersTest, SoundLoaderBuildsFromBytesBeforeItReturns) {
    testsupport::ScopedAudioDriver driver("dummy");
    SoundLoader loader;
    Outcome outcome(loader);
    const auto tone = testsupport::toneMp3();
    loader.loadFromBytes(std::make_shared<ByteArray>(tone.begin(), tone.end()));
    // No frame has run yet: unlike BitmapLoader, this loader raises its result inside
    // loadFromBytes. Listeners attached after the call would miss it.
    EXPECT_EQ(outcome.completions, 1);
    loader.loadFromBytes(std::make_shared<ByteArray>(ByteArray{1, 2, 3}));
    EXPECT_EQ(outcome.errors.size(), 1u);
}

TEST_F(LoadersTest, CompiledLibrariesFailBetweenFramesWithoutADownload) {
    testsupport::RecordingLog log;
    SwfDataLoader loader;
    auto outcome = loadToEnd(loader, "/gui.swf");
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("not supported on this platform"), std::string::npos);
    // No route was set for the file either; the empty request list shows that the loader failed
    // without asking the server.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.mentions("error", "not supported on this platform"));

    // A fresh Outcome starts counting at zero, so the error of the load above is not mixed into
    // the checks below.
    Outcome bytes(loader);
    loader.loadFromBytes(std::make_shared<ByteArray>(ByteArray{'F', 'W', 'S'}));
    EXPECT_EQ(bytes.ends(), 0);
    loop.runFrame();
    EXPECT_EQ(bytes.errors.size(), 1u);
}

TEST_F(LoadersTest, ImageEntriesOfAnArchiveExtractThroughTheChosenLoader) {
    // The archive itself is intact. The second entry unpacks to bytes that are not an image, so
    // the failure has to come from the image loader and travel back through the extractor.
    const auto bytes = testsupport::ZipBuilder().file("img/a.png", pngFile()).file("img/b.png", "damaged").bytes();
    const ZipData zip(std::make_shared<const ByteArray>(bytes.begin(), bytes.end()));
    std::vector<AssetValue> images;
    std::vector<std::optional<std::string>> failures;
    for (const char* name : {"img/a.png", "img/b.png"}) {
        extractor::GenericExtractor extractor(LoaderProvider::get(name));
        zip.extract(
            name, &extractor, [&images](const AssetValue& value) { images.push_back(value); },
            [&failures](const std::optional<std::string>& reason) { failures.push_back(reason); });
        // The image arrives in a frame after extract has returned, so the frame must run inside
        // the loop body, while the extractor whose address was passed on still exists.
        loop.runFrame();
    }
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].as<BitmapData>()->getPixel32(2, 1), 0x80FF0000u);
    ASSERT_EQ(failures.size(), 1u);
    // A missing reason becomes an empty string, which lacks the prefix and so fails the check
    // without throwing.
    EXPECT_EQ(failures[0].value_or("").rfind("4:cannot decode the image", 0), 0u);
}

struct Choice {
    const char* path;
    // A reference is enough, since type_info objects live until the program ends.
    const std::type_info& loaderClass;
};

TEST(LoaderProvider, ChoosesByTypeAndLowerCasedExtension) {
    // The upper-case "PNG" must match like "png". A path without an extension and the unlisted
    // "level" and "wav" fall back to UrlFileLoader.
    const Choice choices[] = {{"a/b.PNG", typeid(BitmapLoader)},      {"x.jpeg", typeid(BitmapLoader)},
                              {"s.mp3", typeid(SoundLoader)},         {"g.swf", typeid(SwfDataLoader)},
                              {"m.zip", typeid(ZipDataLoader)},       {"t.level", typeid(UrlFileLoader)},
                              {"noextension", typeid(UrlFileLoader)}, {"a.wav", typeid(UrlFileLoader)}};
    for (const Choice& choice : choices) {
        auto loader = LoaderProvider::get(choice.path);
        ASSERT_NE(loader, nullptr);
        // typeid gives the dynamic type when it is applied to a reference to a polymorphic object;
        // applied to the pointer it would name the pointer type.
        const ILoader& chosen = *loader;
        EXPECT_EQ(typeid(chosen), choice.loaderClass) << choice.path;
    }
    auto bytes = LoaderProvider::getFromType(AssetsType::bytes);
    const ILoader& bytesLoader = *bytes;
    EXPECT_EQ(typeid(bytesLoader), typeid(UrlFileLoader));
    // Two calls must give two distinct loaders, so listeners on one do not hear the load of the
    // other.
    EXPECT_NE(LoaderProvider::getFromType(AssetsType::other), LoaderProvider::getFromType(AssetsType::other));
}

} // namespace
} // namespace quorvent::assets::loader
