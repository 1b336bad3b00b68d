/*
 * Checks how single resources get from an archive to a storing method and how the outcome comes
 * back through callbacks. By its extension an entry is turned into a bitmap, a clip package or
 * plain bytes before the method sees it. Bitmaps arrive when the main loop runs a frame, the other
 * kinds within the call. The composed storer holds two methods and picks one by whether the name
 * reads as colour or depth.
 */
#include "quorvent/iso/model/storer/ModelStorer.h"

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/PngCodec.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/iso/model/descriptor/resource/AutoResourceNameReader.h"
#include "quorvent/iso/model/storer/CompModelStorer.h"
#include "support/ImageFiles.h"
#include "support/RecordingLog.h"
#include "support/VideoPackages.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model::storer {
namespace {

using descriptor::resource::AutoResourceNameReader;
using platform::display::BitmapData;

// Keeps what it was asked to store and answers as told.
class RecordingMethod : public method::IStoringMethod {
public:
    // The type is kept by reference, so it has to outlive the method, as the StoringType constants
    // used here do.
    explicit RecordingMethod(const StoringType& type, bool accepts = true) : m_type(type), m_accepts(accepts) {}

    // A reading such as walk|frame|colour shows how the storer understood the name. It is noted
    // before the answer, so a refusing method still shows that it was asked.
    bool store(const StoringInfo& info, const std::any& data) override {
        readings.push_back(info.animation + "|" + info.type->toString() + "|" + (info.isColor ? "colour" : "depth"));
        stored.push_back(data);
        return m_accepts;
    }
    [[nodiscard]] const StoringType& getStoringType() const override { return m_type; }

    std::vector<std::string> readings;
    std::vector<std::any> stored;

private:
    const StoringType& m_type;
    bool m_accepts;
};

// Counts the readings the storer asks of the name reader.
class CountingReader : public descriptor::resource::IResourceReader {
public:
    // Counts before forwarding, so a reading that fails is counted too.
    bool fillInfo(std::string_view name, const StoringType& type, StoringInfo& info) override {
        ++calls;
        return m_inner.fillInfo(name, type, info);
    }
    int calls = 0;

private:
    AutoResourceNameReader m_inner;
};

// The callbacks point back to this object, so it has to stay in place until a frame has delivered
// the answers for pending images.
struct Answers {
    int successes = 0;
    std::vector<std::string> failures;
    ModelStorer::OnSuccess success() {
        return [this] { ++successes; };
    }
    ModelStorer::OnFail failure() {
        return [this](const std::string& message) { failures.push_back(message); };
    }
};

// The width of 2 equals that of the JPEG file in the decoding test, so one check fits all its
// images.
std::string png() {
    const auto bytes = platform::display::PngCodec::encode(*BitmapData::create(2, 3, true, 0xFF00FF00u));
    return {bytes.begin(), bytes.end()};
}

assets::ZipData archive(testsupport::ZipBuilder builder) {
    return assets::ZipData(std::make_shared<platform::utils::ByteArray>(builder.bytes()));
}

// The extension in capitals must reach a decoder like the others. The count is 0 after the three
// calls and 3 after one frame, so callbacks have to stay usable beyond the call.
TEST(ModelStorer, DecodesImagesWhateverTheCaseOfTheirExtensionBetweenFrames) {
    const auto jpeg = testsupport::jpegFile(2, 2, [](int, int) { return 0x336699u; });
    const auto zip = archive(testsupport::ZipBuilder()
                                 .file("color/all/walk/0/0001.PNG", png())
                                 .file("color/all/walk/0/0002.jpeg", std::string(jpeg.begin(), jpeg.end()))
                                 .file("color/all/walk/0/0003.jpg", std::string(jpeg.begin(), jpeg.end())));
    auto method = std::make_shared<RecordingMethod>(StoringType::frame);
    ModelStorer storer(std::make_shared<AutoResourceNameReader>(), method);
    Answers answers;
    for (const char* name : {"color/all/walk/0/0001.PNG", "color/all/walk/0/0002.jpeg", "color/all/walk/0/0003.jpg"}) {
        storer.extractAndStore(zip, name, answers.success(), answers.failure());
    }
    EXPECT_EQ(answers.successes, 0);
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(answers.successes, 3);
    EXPECT_TRUE(answers.failures.empty());
    ASSERT_EQ(method->stored.size(), 3u);
    for (const std::any& data : method->stored) {
        // The pointer form of any_cast gives null for another type instead of throwing, so data
        // handed on undecoded fails the next check.
        const auto* bitmap = std::any_cast<std::shared_ptr<BitmapData>>(&data);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ((*bitmap)->width(), 2);
    }
    platform::MainLoop::instance().runFrame();
}

// The reading comes from the path and the method: depth is the first part of the path, walk the
// third, and frame is the type the method asks for.
TEST(ModelStorer, HandsOtherEntriesOnAsBytesWithinTheCall) {
    const auto zip = archive(testsupport::ZipBuilder().file("depth/body/walk/0/0001.zmap", "abc"));
    auto method = std::make_shared<RecordingMethod>(StoringType::frame);
    ModelStorer storer(std::make_shared<AutoResourceNameReader>(), method);
    Answers answers;
    storer.extractAndStore(zip, "depth/body/walk/0/0001.zmap", answers.success(), answers.failure());
    EXPECT_EQ(answers.successes, 1);
    ASSERT_EQ(method->stored.size(), 1u);
    const auto* bytes = std::any_cast<std::shared_ptr<platform::utils::ByteArray>>(&method->stored[0]);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string((*bytes)->begin(), (*bytes)->end()), "abc");
    EXPECT_EQ(method->readings[0], "walk|frame|depth");
}

// One clip is readable and gives one frame for its one colour. The other is answered with a
// failure and never reaches the method, so a single value is stored.
TEST(ModelStorer, ReadsClipPackagesWithinTheCall) {
    const auto zip = archive(testsupport::ZipBuilder()
                                 .file("color/all/walk/0/video.clip", testsupport::videoArchive({0xFF00FF00u}))
                                 .file("color/all/walk/900/video.clip", "not an archive"));
    auto method = std::make_shared<RecordingMethod>(StoringType::angle);
    ModelStorer storer(std::make_shared<AutoResourceNameReader>(), method);
    Answers answers;
    storer.extractAndStore(zip, "color/all/walk/0/video.clip", answers.success(), answers.failure());
    storer.extractAndStore(zip, "color/all/walk/900/video.clip", answers.success(), answers.failure());
    EXPECT_EQ(answers.successes, 1);
    ASSERT_EQ(method->stored.size(), 1u);
    const auto* package = std::any_cast<std::shared_ptr<platform::display::ClipPackage>>(&method->stored[0]);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ((*package)->totalFrames(), 1);
    EXPECT_EQ(method->readings[0], "walk|angle|colour");
    ASSERT_EQ(answers.failures.size(), 1u);
    // An rfind limited to position 0 tests how the message starts; the detail after the last colon
    // is left open.
    EXPECT_EQ(answers.failures[0].rfind("The clip package \"color/all/walk/900/video.clip\" cannot be read: not a "
                                        "readable archive: ",
                                        0),
              0u)
        << answers.failures[0];
}

// The four entries fail at different points: the method refuses one, one has a wrong checksum, one
// is no image, and one is not in the archive.
TEST(ModelStorer, ARefusedOrBrokenEntryGetsExactlyOneFailure) {
    testsupport::ZipBuilder builder;
    testsupport::ZipBuilder::Entry damaged;
    damaged.name = "color/all/walk/0/0002.png";
    damaged.content = png();
    damaged.crc = 1;
    builder.file("color/all/walk/0/0001.bin", "x").file("color/all/walk/0/0003.png", "not a png").add(damaged);
    const auto zip = archive(builder);
    ModelStorer storer(std::make_shared<AutoResourceNameReader>(),
                       std::make_shared<RecordingMethod>(StoringType::frame, false));
    Answers answers;
    for (const char* name :
         {"color/all/walk/0/0001.bin", "color/all/walk/0/0002.png", "color/all/walk/0/0003.png", "missing.png"}) {
        storer.extractAndStore(zip, name, answers.success(), answers.failure());
    }
    platform::MainLoop::instance().runFrame();
    // The second frame gives a duplicate answer the chance to show up, which would raise the count
    // above 4.
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(answers.successes, 0);
    ASSERT_EQ(answers.failures.size(), 4u);
    // The .bin entry comes first and is answered within its own call, so its message is at the
    // front.
    EXPECT_EQ(answers.failures[0],
              "The resource \"color/all/walk/0/0001.bin\" cannot be stored because store method failed.");
}

// Null callbacks are allowed, and the message then goes to the error log. A null method gives the
// same message as one that refuses. The value is passed in directly, so nothing is decoded despite
// the .png name and no frame is needed.
TEST(ModelStorer, WithoutCallbacksAFailureIsLoggedAndWithoutAMethodItIsAFailure) {
    testsupport::RecordingLog log;
    ModelStorer storer(std::make_shared<AutoResourceNameReader>(), nullptr);
    storer.store("color/all/walk/0/0001.png", assets::AssetValue("x"), nullptr, nullptr);
    EXPECT_TRUE(log.contains(
        "error", "The resource \"color/all/walk/0/0001.png\" cannot be stored because store method failed."));
}

// A name is read first for the type of the colour method, which also tells whether it is a depth
// resource. That reading serves the depth method if its type is the same; otherwise the name is
// read again. So the count goes from 1 to 2 with two frame methods, and from 1 to 3 with frame and
// angle.
TEST(CompModelStorer, RoutesByColourAndReadsAgainOnlyForAnotherType) {
    struct Case {
        const StoringType* depthType;
        int readings; // for the depth resource
    };
    for (const Case c : {Case{&StoringType::frame, 1}, Case{&StoringType::angle, 2}}) {
        auto reader = std::make_shared<CountingReader>();
        auto colour = std::make_shared<RecordingMethod>(StoringType::frame);
        auto depth = std::make_shared<RecordingMethod>(*c.depthType);
        CompModelStorer storer(reader, colour, depth);
        Answers answers;

        storer.store("color/body/walk/450/0001.png", assets::AssetValue("c"), answers.success(), answers.failure());
        EXPECT_EQ(reader->calls, 1);
        storer.store("depth/body/run/450/0001.png", assets::AssetValue("d"), answers.success(), answers.failure());
        EXPECT_EQ(reader->calls, 1 + c.readings);

        EXPECT_EQ(colour->readings, std::vector<std::string>{"walk|frame|colour"});
        ASSERT_EQ(depth->readings.size(), 1u);
        EXPECT_EQ(depth->readings[0], "run|" + c.depthType->toString() + "|depth");
        EXPECT_EQ(answers.successes, 2);
    }
}

// The colour method would accept whatever it got, so its empty list proves that it was not asked,
// even though the message speaks of both methods.
TEST(CompModelStorer, ADepthResourceRefusedIsNotOfferedToTheColourMethod) {
    auto colour = std::make_shared<RecordingMethod>(StoringType::frame);
    auto depth = std::make_shared<RecordingMethod>(StoringType::frame, false);
    CompModelStorer storer(std::make_shared<AutoResourceNameReader>(), colour, depth);
    Answers answers;
    storer.store("depth/body/walk/0/0001.zmap", assets::AssetValue("d"), answers.success(), answers.failure());
    EXPECT_TRUE(colour->readings.empty());
    EXPECT_EQ(answers.failures,
              std::vector<std::string>{"The resource \"depth/body/walk/0/0001.zmap\" cannot be stored because both "
                                       "color and depth store methods failed."});

    // A missing depth method ends like a refusing one. The list still holds the message from
    // above, hence 2 failures.
    CompModelStorer withoutDepth(std::make_shared<AutoResourceNameReader>(), colour, nullptr);
    withoutDepth.store("depth/body/walk/0/0001.zmap", assets::AssetValue("d"), answers.success(), answers.failure());
    EXPECT_EQ(answers.failures.size(), 2u);
    EXPECT_EQ(answers.successes, 0);
}

} // namespace
} // namespace quorvent::iso::model::storer
