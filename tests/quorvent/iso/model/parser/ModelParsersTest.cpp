/*
 * Drives the zip, image and SWF model parsers by hand, one parse call at a time, and checks what
 * ends up in the model library, the asset store and the log. The first parse of a zip parser reads
 * the descriptor, later ones hand archive entries to a storing method, at most eleven a step. PNG
 * entries are answered when the main loop runs a frame, .bin entries inside parse, so the
 * extension chosen by a test sets the timing. Unusable input ends in a logged error and a fallback
 * or default model.
 */
#include "platform/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/parser/ImgModelParser.h"
#include "quorvent/iso/model/parser/SwfModelParser.h"
#include "quorvent/iso/model/parser/ZipModelParser.h"
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/RecordingLog.h"
#include "support/VideoPackages.h"
#include "support/ZipBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model::parser {
namespace {

using platform::display::BitmapData;
using storer::StoringInfo;
using storer::StoringType;

// A storing method that takes everything and keeps the order of the animations it was given.
class AcceptingMethod : public storer::method::IStoringMethod {
public:
    // The animation comes from the entry name, so color/all/e04/0/0001.bin is recorded as e04. The
    // data is ignored, which is why a one byte entry will do.
    bool store(const StoringInfo& info, const std::any&) override {
        names->push_back(info.animation);
        return true;
    }
    [[nodiscard]] const StoringType& getStoringType() const override { return StoringType::frame; }
    std::shared_ptr<std::vector<std::string>> names = std::make_shared<std::vector<std::string>>();
};

// Has to be a real image: entries ending in .png are decoded before they reach the method, and
// other bytes would end as a failed entry.
std::string png() {
    const auto bytes = platform::display::PngCodec::encode(*BitmapData::create(1, 1, true, 0xFF0000FFu));
    return {bytes.begin(), bytes.end()};
}

// The display name accept is the one the fixture registers its method under. The entries are named
// e00 and so on, not walk, which does not matter to a method that takes everything.
constexpr const char* descriptorText = R"(<model><header fps="10"/>
    <animations><animation name="walk" angles="1" length="30"/></animations>
    <resourceType display="accept"/></model>)";

class ZipModelParserTest : public ::testing::Test {
protected:
    ZipModelParserTest() {
        // The lambda reads the method when the factory calls it, so the fixture must be alive
        // whenever a descriptor is read.
        methods->addMethod("accept", [this](ModelLibrary&, const ModelData&) { return method; });
    }

    // The parser gets the library that lib points to at this moment, so a test that wants a fresh
    // one must replace lib first. With inside true no name is given and descriptor.xml is read
    // from the archive; with false the descriptor is the text asset m.xml.
    std::shared_ptr<ZipModelParser> parser(bool inside = true) {
        auto made = std::make_shared<ZipModelParser>("m", &assets, lib, "m.zip", readers);
        made->setupDescriptor(inside, inside ? std::nullopt : std::optional<std::string>("m.xml"));
        made->parsingFinished.add([this] { ++finished; });
        return made;
    }
    void addZip(const testsupport::ZipBuilder& builder) {
        assets.addZip("m.zip",
                      std::make_shared<assets::ZipData>(std::make_shared<platform::utils::ByteArray>(builder.bytes())));
    }
    // Names run upwards from e00, two digits wide. The order matters, because the parser walks the
    // archive from its last entry to its first.
    static testsupport::ZipBuilder entries(int count, const std::string& extension) {
        testsupport::ZipBuilder builder;
        for (int i = 0; i < count; ++i) {
            builder.file(fmt::format("color/all/e{:02}/0/0001.{}", i, extension), extension == "png" ? png() : "x");
        }
        return builder;
    }
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    void expectFallback() const {
        const auto frame = lib->getFixModel("m");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOffsetX(), -15);
        EXPECT_EQ(frame->getOffsetY(), -24);
        ASSERT_NE(lib->getModelData("m"), nullptr);
        EXPECT_EQ(lib->getModelData("m")->type, ModelType::fix);
        EXPECT_EQ(lib->getModelData("m")->fps, 15);
    }

    testsupport::RecordingLog log;
    platform::MainLoop& loop = platform::MainLoop::instance();
    assets::Assets assets;
    std::shared_ptr<ModelLibrary> lib = std::make_shared<ModelLibrary>();
    std::shared_ptr<AcceptingMethod> method = std::make_shared<AcceptingMethod>();
    // Must stay above readers, whose initializer uses it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<storer::method::factory::StoringMethodFactory> methods =
        std::make_shared<storer::method::factory::StoringMethodFactory>();
    std::shared_ptr<descriptor::DescriptorReaderFactory> readers =
        std::make_shared<descriptor::DescriptorReaderFactory>(methods, nullptr);
    int finished = 0;
};

// The 25 entries go out as 11, 11 and 3, so the method has seen 11, 22 and 25 names after the
// three steps. The descriptor takes a parse of its own, after which the model is already in the
// library.
TEST_F(ZipModelParserTest, HandsOverElevenEntriesAStepAndEndsWithTheLastAnswer) {
    addZip(entries(25, "png"));
    assets.addRawText("m.xml", descriptorText);
    const auto zip = parser(false);
    zip->parse(0.05); // the descriptor
    EXPECT_NE(lib->getSimpleModel("m"), nullptr);
    for (const std::size_t expected : {11u, 22u, 25u}) {
        zip->parse(0.05);
        // Still 0 after the last hand-over too, because the decoded answers come in with the frame
        // below.
        EXPECT_EQ(zip->getProgress(), 0);
        loop.runFrame();
        EXPECT_EQ(method->names->size(), expected);
    }
    EXPECT_TRUE(zip->isFinished());
    EXPECT_EQ(zip->getProgress(), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(assets.getZip("m.zip"), nullptr);
    loop.runFrame();
}

// The archive holds 13 entries. Walked from the end, the first step covers the descriptor and e11
// down to e02, so 10 reach the method; the second covers e01 and e00 and makes it 12.
TEST_F(ZipModelParserTest, NeverStoresTheDescriptorEntryAndCountsItInTheStep) {
    testsupport::ZipBuilder builder = entries(12, "png");
    builder.file("descriptor.xml", descriptorText);
    addZip(builder);
    const auto zip = parser();
    zip->parse(0.05);
    zip->parse(0.05);
    loop.runFrame();
    EXPECT_EQ(method->names->size(), 10u);
    zip->parse(0.05);
    loop.runFrame();
    EXPECT_EQ(method->names->size(), 12u);
    EXPECT_TRUE(zip->isFinished());
    loop.runFrame();
}

// No frame runs before the checks: .bin entries are answered inside parse, so the second call
// hands over all five and also finishes the parser.
TEST_F(ZipModelParserTest, StoresTheEntriesInReverseOrderAndEndsWithinAStepOfInstantAnswers) {
    addZip(entries(5, "bin").file("descriptor.xml", descriptorText));
    const auto zip = parser();
    zip->parse(0.05);
    zip->parse(0.05);
    EXPECT_TRUE(zip->isFinished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(*method->names, (std::vector<std::string>{"e04", "e03", "e02", "e01", "e00"}));
    loop.runFrame();
}

// The descriptor is written first, so the backward walk meets it last. Skipping it brings no
// answer, yet the parser must still end, whether the other answers are already in, do not exist,
// or wait for a frame.
TEST_F(ZipModelParserTest, EndsWhenTheLastEntryIsTheSkippedDescriptor) {
    struct Case {
        const char* what;
        int entries;
        const char* extension;
    };
    for (const Case c :
         {Case{"instant answers", 3, "bin"}, Case{"descriptor only", 0, "bin"}, Case{"decoded answers", 3, "png"}}) {
        finished = 0;
        testsupport::ZipBuilder builder;
        builder.file("descriptor.xml", descriptorText);
        for (int i = 0; i < c.entries; ++i) {
            builder.file(fmt::format("color/all/e{:02}/0/0001.{}", i, c.extension),
                         std::string(c.extension) == "png" ? png() : "x");
        }
        addZip(builder);
        const auto zip = parser();
        // The bound turns a parser that never ends into a failed check instead of a hang.
        for (int frame = 0; frame < 5 && !zip->isFinished(); ++frame) {
            zip->parse(0.05);
            loop.runFrame();
        }
        EXPECT_TRUE(zip->isFinished()) << c.what;
        EXPECT_EQ(finished, 1) << c.what;
    }
    loop.runFrame();
}

// Video and speech frames come from the clip packages the archive carries.
TEST_F(ZipModelParserTest, VideoAndSpeechModelsLoadWithFrames) {
    // The first clip carries the two frames of one angle, the second two frames for each of two
    // elements, 2 x 2 = 4 colours.
    const struct {
        const char* descriptor;
        const char* entry;
        std::vector<std::uint32_t> colours;
    } models[] = {
        {R"(<model><header fps="10"/><animations><animation name="walk" angles="2" length="2"/></animations>
            <resourceType display="swf-video-angle"/><resources/></model>)",
         "color/all/walk/1800/video.clip",
         {0xFF0000FFu, 0xFF00FF00u}},
        {R"(<model><header fps="10" compType="simple"/>
            <animations><animation name="talk" angles="1" length="2"/></animations>
            <elements><element name="head"/><element name="body"/></elements>
            <resourceType display="speech-video"/><resources/></model>)",
         "talk/all.clip",
         {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}},
    };
    for (const auto& model : models) {
        // With the old library the simple model of the first case would still be found under m,
        // and the second case would be checked against it instead of its body and head.
        lib = std::make_shared<ModelLibrary>();
        addZip(testsupport::ZipBuilder()
                   .file(model.entry, testsupport::videoArchive(model.colours))
                   .file("descriptor.xml", model.descriptor));
        const auto zip = parser();
        for (int step = 0; step < 5 && !zip->isFinished(); ++step) {
            zip->parse(0.05);
            loop.runFrame();
        }
        ASSERT_TRUE(zip->isFinished()) << model.entry;
        const std::vector<std::shared_ptr<IsoAssetModel<display::img::ImageInterface>>> filled =
            lib->getSimpleModel("m") != nullptr
                ? std::vector{lib->getSimpleModel("m")}
                : std::vector{lib->getComposedModel("m")->get("body"), lib->getComposedModel("m")->get("head")};
        for (const auto& frames : filled) {
            ASSERT_NE(frames, nullptr);
            // Looks at the last two slots, since the clip of the video model fills just one of its
            // two angles. With a count of 4 these are slots 2 and 3.
            const std::int32_t first = frames->getDataNb() - 2;
            for (std::int32_t slot = first; slot < first + 2; ++slot) {
                ASSERT_NE(frames->getData(slot), nullptr);
                const auto image = frames->getData(slot)->datas;
                ASSERT_NE(image, nullptr) << model.entry << " slot " << slot;
                EXPECT_NE(image->getImage(1, 1), nullptr);
            }
        }
        // A refused entry counts as answered too, so the parser finishing does not prove that the
        // clip was taken.
        EXPECT_FALSE(log.mentions("error", "cannot be stored"));
        loop.runFrame();
    }
}

// The entry can be extracted but its bytes are no image. The parser ends once its entries are
// answered, so a failure left uncounted would keep it waiting for good.
TEST_F(ZipModelParserTest, AFailedEntryIsLoggedAndCountsAsAnswered) {
    addZip(
        testsupport::ZipBuilder().file("color/all/a/0/0001.png", "not a png").file("descriptor.xml", descriptorText));
    const auto zip = parser();
    zip->parse(0.05);
    zip->parse(0.05);
    loop.runFrame();
    EXPECT_TRUE(zip->isFinished());
    EXPECT_TRUE(log.mentions("error", "extract of \"color/all/a/0/0001.png\" failed : "));
    loop.runFrame();
}

// The cases stop at different points: no archive in the store, no descriptor found in it, text
// that cannot be read as one, or an entry that cannot be extracted. Each must end within a single
// parse call.
TEST_F(ZipModelParserTest, AnythingThatKeepsTheDescriptorFromBeingReadGivesTheFallback) {
    const std::string broken = "<model><header>";
    const std::string headless = "<model><animations/></model>";
    struct Case {
        std::string what;
        std::optional<std::string> archive; // none: no archive in the store
        std::string message;
    };
    for (const auto& [what, archive, message] : std::vector<Case>{
             {"missing archive", std::nullopt,
              "zip file \"m.zip\" not found in Assets, setting fallback model for the model \"m\"."},
             {"no archive", "PK no zip",
              "Descriptor file \"descriptor.xml\" not found in zip file \"m.zip\". Setting fallback model for the "
              "model \"m\"."},
             {"malformed", broken,
              "Descriptor \"descriptor.xml\" cannot be read. Setting fallback model for the model \"m\"."},
             {"no header", headless,
              "Descriptor \"descriptor.xml\" cannot be read. Setting fallback model for the model \"m\"."},
             {"damaged", "damaged",
              "Descriptor \"descriptor.xml\" extraction failed. Setting fallback model for the model \"m\"."},
         }) {
        // A new log and library for each case keep an earlier message or fallback from satisfying
        // the checks.
        testsupport::RecordingLog caseLog;
        lib = std::make_shared<ModelLibrary>();
        // Clears what an earlier case left, and is all the first case needs: an empty optional
        // equals neither string below and enters no branch.
        assets.addZip("m.zip", nullptr);
        if (archive == "PK no zip") {
            assets.addZip("m.zip", std::make_shared<assets::ZipData>(
                                       std::make_shared<platform::utils::ByteArray>(archive->begin(), archive->end())));
        } else if (archive == "damaged") {
            testsupport::ZipBuilder::Entry entry;
            entry.name = "descriptor.xml";
            entry.content = descriptorText;
            // The stated checksum does not fit the content, so extraction fails although the
            // descriptor text itself is valid.
            entry.crc = 7;
            addZip(testsupport::ZipBuilder().add(entry));
        } else if (archive) {
            addZip(testsupport::ZipBuilder().file("descriptor.xml", *archive).file("color/all/a/0/0001.bin", "x"));
        }
        const auto zip = parser();
        zip->parse(0.05);
        EXPECT_TRUE(zip->isFinished()) << what;
        EXPECT_EQ(zip->getProgress(), 1) << what;
        EXPECT_TRUE(caseLog.contains("error", message)) << what;
        expectFallback();
    }
    loop.runFrame();
}

// Three parsers each lack one thing: the asset m.xml, the call to setupDescriptor, or the reader
// factory. Separate model names keep their fallbacks apart in the one library.
TEST_F(ZipModelParserTest, AMissingDescriptorAssetOrSetupOrReaderFactoryGivesTheFallback) {
    addZip(entries(1, "bin"));
    parser(false)->parse(0.05);
    EXPECT_TRUE(log.contains(
        "error", "Descriptor file \"m.xml\" not found in assets. Setting fallback model for the model \"m\"."));
    expectFallback();

    auto unset = std::make_shared<ZipModelParser>("u", &assets, lib, "m.zip", readers);
    unset->parse(0.05);
    EXPECT_TRUE(unset->isFinished());
    EXPECT_TRUE(log.contains("error",
                             "Descriptor file not found specified, call setupDescriptor before. Setting "
                             "fallback model for the model \"u\"."));

    // This archive does hold a descriptor, so the null factory is what stops the parser.
    addZip(entries(1, "bin").file("descriptor.xml", descriptorText));
    auto noReaders = std::make_shared<ZipModelParser>("n", &assets, lib, "m.zip", nullptr);
    noReaders->setupDescriptor(true, std::nullopt);
    noReaders->parse(0.05);
    EXPECT_TRUE(noReaders->isFinished());
    EXPECT_NE(lib->getFixModel("n"), nullptr);
    loop.runFrame();
}

// The pivot is a share of the bitmap size and the offset its negative: 0.5 of 40 gives -20 across,
// 1.0 of 20 gives -20 down. Without a pivot the offset is 0, and a bitmap that is not in the store
// is replaced by a default image 30 wide.
TEST(ImgModelParser, UsesTheBitmapWithItsPivotOrTheDefaultImageAtTheOrigin) {
    testsupport::RecordingLog log;
    assets::Assets assets;
    const auto lib = std::make_shared<ModelLibrary>();
    assets.addBitmapData("tree.png", BitmapData::create(40, 20, true, 0xFF00FF00u));

    ImgModelParser pivoted("tree.png", "tree", &assets, lib, tools::math::Point(0.5, 1.0));
    pivoted.parse(0.05);
    EXPECT_TRUE(pivoted.isFinished());
    EXPECT_EQ(pivoted.getProgress(), 1);
    EXPECT_EQ(lib->getFixModel("tree")->getOffsetX(), -20);
    EXPECT_EQ(lib->getFixModel("tree")->getOffsetY(), -20);
    EXPECT_EQ(lib->getFixModel("tree")->datas->getWidth(), 40);

    ImgModelParser missing("rock.png", "rock", &assets, lib);
    missing.parse(0.05);
    EXPECT_TRUE(log.contains("error", "BitmapData \"rock.png\" not found in Assets, using default."));
    EXPECT_EQ(lib->getFixModel("rock")->getOffsetX(), 0);
    EXPECT_EQ(lib->getFixModel("rock")->datas->getWidth(), 30);
    EXPECT_EQ(lib->getModelData("rock")->type, ModelType::fix);
}

// The child sits off the pixel grid on both axes, with fractions that round in different
// directions.
class FractionalClip : public platform::display::MovieClip {
public:
    FractionalClip() {
        auto bitmap = std::make_shared<platform::display::Bitmap>(BitmapData::create(6, 8, true, 0xFFFF0000u));
        bitmap->setX(-12.6);
        bitmap->setY(-40.2);
        addChild(bitmap);
    }
};

TEST(SwfModelParser, DrawsARegisteredSymbolAndFallsBackWithoutOne) {
    testsupport::RecordingLog log;
    tools::factory::ClassRegistry::global().add<FractionalClip>("modelparsertest.FractionalClip");
    assets::Assets assets;
    const auto lib = std::make_shared<ModelLibrary>();

    SwfModelParser drawn("lib.swf", "modelparsertest.FractionalClip", "clip", &assets, lib);
    drawn.parse(0.05);
    const auto frame = lib->getFixModel("clip");
    ASSERT_NE(frame, nullptr);
    // The offset is the position rounded to the nearest pixel and the diff is what rounding left
    // over: -12.6 = -13 + 0.4 and -40.2 = -40 - 0.2. Truncation would give -12 here, and rounding
    // down would give -41 below.
    EXPECT_EQ(frame->getOffsetX(), -13);
    EXPECT_EQ(frame->getOffsetY(), -40);
    EXPECT_NEAR(frame->getDiffX(), 0.4, 1e-9);
    EXPECT_NEAR(frame->getDiffY(), -0.2, 1e-9);
    EXPECT_EQ(frame->datas->getWidth(), 6);

    SwfModelParser missing("lib.swf", "modelparsertest.Nothing", "none", &assets, lib);
    missing.parse(0.05);
    EXPECT_TRUE(missing.isFinished());
    EXPECT_TRUE(
        log.contains("error", "MovieClip \"modelparsertest.Nothing\" not found in SWF \"lib.swf\", using default."));
    EXPECT_EQ(lib->getFixModel("none")->getOffsetX(), 0);
}

} // namespace
} // namespace quorvent::iso::model::parser
