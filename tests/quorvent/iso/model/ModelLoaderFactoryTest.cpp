/*
 * Drives ModelLoaderFactory from declaration to finished model. A test serves an archive or a
 * single resource over a local HTTP server, declares a model with create, then steps the main loop
 * and the engine until the progress system signals completion; the results are read from the
 * ModelLibrary and the log. Loading, parsing and progress are separate systems of one engine, so
 * nothing arrives unless engine.update is called. Failed loads complete too, leaving a fallback or
 * default model in the library. The last tests check folder joining, a refused declaration and the
 * XML form of a declaration, without an engine.
 */
#include "quorvent/iso/model/ModelLoaderFactory.h"

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/assets/zip/ZipReader.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/TempHome.h"
#include "support/ZipBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::iso::model {
namespace {

using composition::utils::CompositionType;
using platform::display::BitmapData;
using testsupport::HttpResponse;

// Gives a one-colour picture as a string, the form in which both the server's bodies and the zip
// entries are passed.
std::string png(int width, int height, std::uint32_t argb) {
    const auto bytes = platform::display::PngCodec::encode(*BitmapData::create(width, height, true, argb));
    return {bytes.begin(), bytes.end()};
}

// Samples the top left pixel, so the pictures in these tests are of a single colour. A missing
// image or bitmap gives 0, which can't be mistaken for an expected colour because those all have
// an alpha of FF.
std::uint32_t colourShown(const std::shared_ptr<display::img::ImageInterface>& image) {
    const auto bitmap = image == nullptr ? nullptr : image->getImage(1, 1);
    return bitmap == nullptr ? 0u : bitmap->getPixel32(0, 0);
}

// An engine with the loading, parsing and progress systems, over a server of model files.
class ModelLoadingTest : public ::testing::Test {
protected:
    ModelLoadingTest() {
        engine.addSystem(loading, 1);
        engine.addSystem(parsing, 2);
        engine.addSystem(progress, 3);
        // This count is how loadAll learns that loading has ended.
        progress.completed.add([this] { ++completed; });
        // The reader factory shares storingMethods with the fixture, so a method that a test
        // registers later is found when a descriptor names it.
        models.setReaderProv(std::make_shared<descriptor::DescriptorReaderFactory>(storingMethods, nullptr));
    }
    ~ModelLoadingTest() override {
        // The systems are declared after the engine and are therefore destroyed before it. They
        // have to be removed here, while they still exist.
        engine.removeSystem(progress);
        engine.removeSystem(parsing);
        engine.removeSystem(loading);
        // Two more frames let work still queued on the loop run while the server and the assets
        // are alive.
        testsupport::runFrames(loop, 2);
    }

    void serve(const std::string& path, const std::string& body) {
        // "/res/" is also the base given to the loaders below, so a test serves a file under the
        // same relative path that it declares.
        server.route("/res/" + path, HttpResponse(200, body));
    }

    // One engine frame after each gap of the loop, until loading has completed.
    bool loadAll() {
        // The count is never reset here. A test that loads a second time has to set it to 0 first,
        // or this returns after a single frame.
        return testsupport::runUntil(loop, [this] {
            engine.update(0.016);
            return completed > 0;
        });
    }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    assets::Assets assets;
    core::Engine engine;
    standard::loading::LoadingSystem loading;
    standard::loading::ParsingSystem parsing;
    standard::loading::ProgressSystem progress;
    int completed = 0;
    // Takes the addresses of assets and engine, so both must be declared above it: they are then
    // built earlier and destroyed later.
    std::shared_ptr<assets::factory::LoaderFactory> loaders =
        std::make_shared<assets::factory::LoaderFactory>(&assets, &engine, server.url("/res/"));
    std::shared_ptr<ModelLibrary> lib = std::make_shared<ModelLibrary>();
    std::shared_ptr<storer::method::factory::StoringMethodFactory> storingMethods =
        std::make_shared<storer::method::factory::StoringMethodFactory>();
    ModelLoaderFactory models{loaders, lib};
};

TEST_F(ModelLoadingTest, LoadsAnArchiveMadeByTheZipTool) {
    std::ifstream file(QUORVENT_TEST_DATA "/models/walker.zip", std::ios::binary);
    serve("models/walker.zip", std::string(std::istreambuf_iterator<char>(file), {}));

    ASSERT_TRUE(models.create(ModelXmlData("walker", "", "models/walker.zip", "walker-model"), true));
    ASSERT_TRUE(loadAll());

    const auto data = lib->getModelData("walker-model");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, ModelType::simple);
    EXPECT_EQ(data->fps, 12);
    const auto model = lib->getSimpleModel("walker-model");
    ASSERT_NE(model, nullptr);
    // Two angles of three frames each.
    ASSERT_EQ(model->getDataNb(), 6);
    for (std::uint32_t angle : {0u, 180u}) {
        for (std::uint32_t frame = 1; frame <= 3; ++frame) {
            // Slots run through the frames of one angle before the next, so angle 180, frame 2 is
            // slot 1 + 3 = 4. The colour expected there is 0xFFB40240: B4 is 180 and 02 the frame.
            // Each picture thus tells where it belongs, and two swapped slots would fail.
            const std::int32_t slot = static_cast<std::int32_t>(frame - 1 + (angle == 180 ? 3 : 0));
            EXPECT_EQ(colourShown(model->getData(slot)->datas), 0xFF000000u | angle << 16 | frame << 8 | 0x40u) << slot;
        }
    }
    EXPECT_EQ(model->getData(0)->getOffsetX(), -2);
    EXPECT_EQ(model->getData(5)->getOffsetY(), -4);
    EXPECT_EQ(progress.progress, 1);
    // Once its model is stored the archive is no longer kept in the assets.
    EXPECT_EQ(assets.getZip("models/walker.zip"), nullptr);
    // The id now has a header in the library, so create starts nothing, answers false and leaves
    // an info entry.
    EXPECT_FALSE(models.create(ModelXmlData("walker", "", "models/walker.zip", "walker-model"), true));
    EXPECT_TRUE(log.contains("info", "Trying to create the model \"walker-model\", but it already exists in library."));
}

// Declarations of one archive load it once and share its model; another descriptor makes another model.
TEST_F(ModelLoadingTest, DeclarationsOfOneArchiveShareOneModel) {
    std::ifstream file(QUORVENT_TEST_DATA "/models/walker.zip", std::ios::binary);
    serve("models/walker.zip", std::string(std::istreambuf_iterator<char>(file), {}));

    // The arguments are the name, the path of the descriptor, the path of the resource and the
    // model's id.
    ASSERT_TRUE(models.create(ModelXmlData("walker", "", "models/walker.zip", "first"), true));
    // False means that no new load was started, not that the declaration was dropped: "second" and
    // "third" wait for the archive already on its way. The third has another name and is still
    // recognised by its archive.
    EXPECT_FALSE(models.create(ModelXmlData("walker", "", "models/walker.zip", "second"), true));
    EXPECT_FALSE(models.create(ModelXmlData("other name", "", "models/walker.zip", "third"), true));
    EXPECT_EQ(lib->getModelData("second"), nullptr);
    ASSERT_TRUE(loadAll());

    const auto first = lib->getModelData("first");
    ASSERT_NE(first, nullptr);
    // All three ids lead to one header object. Its own id field is the key under which the frames
    // are stored, so frames should be looked up by the header's id and not by the id that was
    // declared.
    EXPECT_EQ(lib->getModelData("second"), first);
    EXPECT_EQ(lib->getModelData("third"), first);
    EXPECT_EQ(lib->getSimpleModel(first->id), lib->getSimpleModel("first"));
    auto keys = lib->getAllModelKey();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "third"}));
    // The archive was asked for once.
    std::size_t asked = 0;
    for (const auto& request : server.requests()) {
        asked += request.target == "/res/models/walker.zip" ? 1 : 0;
    }
    EXPECT_EQ(asked, 1u);
}

// The archives loading together share one budget of bytes brought into memory: the one that would pass it
// is refused by name; a later load has a budget of its own.
TEST_F(ModelLoadingTest, ArchivesOfOneLoadShareABoundOnBytesExtracted) {
    std::ifstream file(QUORVENT_TEST_DATA "/models/walker.zip", std::ios::binary);
    const std::string archive(std::istreambuf_iterator<char>(file), {});
    const std::vector<std::uint8_t> bytes(archive.begin(), archive.end());
    assets::zip::ZipReader reader(bytes);
    ASSERT_FALSE(reader.failure());
    // The budget counts the packed archive as well as the unpacked size of each entry, so both go
    // into the sum.
    std::uint64_t oneArchive = archive.size();
    for (const auto& entry : reader.entries()) {
        oneArchive += entry.uncompressedSize;
    }
    for (const char* name : {"a", "b", "c"}) {
        serve(fmt::format("models/{}.zip", name), archive);
    }
    // One and a half archives: if one takes 1000 bytes, the limit is 1500, which admits the first
    // and refuses the second at 2000.
    models.setExtractionLimit(oneArchive + oneArchive / 2);

    ASSERT_TRUE(models.create(ModelXmlData("walker", "", "models/a.zip", "a"), true));
    ASSERT_TRUE(models.create(ModelXmlData("walker", "", "models/b.zip", "b"), true));
    ASSERT_TRUE(loadAll());
    // Whichever comes second is refused.
    ASSERT_NE(lib->getModelData("a"), nullptr);
    ASSERT_NE(lib->getModelData("b"), nullptr);
    // The order in which the two answers arrive isn't fixed, so the test finds out which archive
    // was loaded by its type. The refused one has the fallback, whose type is fix.
    const bool aFirst = lib->getModelData("a")->type == ModelType::simple;
    const std::string loaded = aFirst ? "a" : "b";
    const std::string refused = aFirst ? "b" : "a";
    EXPECT_EQ(lib->getSimpleModel(loaded)->getDataNb(), 6);
    EXPECT_EQ(lib->getModelData(refused)->type, ModelType::fix);
    EXPECT_TRUE(log.contains("error", fmt::format("Archive \"models/{}.zip\" refused: the archives of its load would "
                                                  "hold more than {} bytes extracted. Setting fallback model for the "
                                                  "model \"{}\".",
                                                  refused, oneArchive + oneArchive / 2, refused)));

    // Without this the second loadAll would stop after one frame, on the count left by the first
    // load.
    completed = 0;
    // If the bytes of the first load still counted, this archive would pass the limit and be
    // refused as well.
    ASSERT_TRUE(models.create(ModelXmlData("walker", "", "models/c.zip", "c"), true));
    ASSERT_TRUE(loadAll());
    EXPECT_EQ(lib->getSimpleModel("c")->getDataNb(), 6);
}

TEST_F(ModelLoadingTest, AComposedDepthModelInPathNamesGetsItsFramesDepthMapsAndOffsets) {
    // The descriptor gives a resource line for the head's frame 2 alone, and only for its offsets.
    // The other frames have to be found by their paths in the archive: kind, element, animation,
    // angle and frame number.
    const std::string descriptorText = R"(<model><header fps="8" compType="map"/>
        <animations><animation name="idle" angles="1" length="2"/></animations>
        <elements><element name="body"/><element name="head"/></elements>
        <resourceType display="bitmap-single" depth="binary-depth-zmap"/>
        <resources><element name="head"><animation name="idle"><resource a="0" f="2" png_x="7" png_y="-3"/></animation></element></resources>
        </model>)";
    testsupport::ZipBuilder zip;
    zip.file("descriptor.xml", descriptorText);
    for (const char* element : {"body", "head"}) {
        for (int frame = 1; frame <= 2; ++frame) {
            // Adding the frame number makes the colours differ: frame 1 is 0xFF00FF01 and is
            // expected in slot 0. The three zeros in the path pad a single digit, so this works
            // for up to nine frames.
            zip.file(fmt::format("color/{}/idle/0/000{}.png", element, frame), png(2, 2, 0xFF00FF00u + frame));
            // A relative map of 1 x 1 for two elements.
            zip.file(fmt::format("depth/{}/idle/0/000{}.zmap", element, frame), std::string("\0\1\0\1\x80", 5));
        }
    }
    const auto bytes = zip.bytes();
    serve("npc.zip", std::string(bytes.begin(), bytes.end()));

    ASSERT_TRUE(models.create(ModelXmlData("npc", "", "npc.zip"), true));
    ASSERT_TRUE(loadAll());

    // Without an id of its own the model is filed under its name followed by the path of its
    // resource: "npc" and "npc.zip".
    const auto data = lib->getModelData("npcnpc.zip");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, ModelType::composed(CompositionType::map));
    const auto images = lib->getComposedModel("npcnpc.zip");
    const auto depths = lib->getComposedModelZMap("npcnpc.zip");
    ASSERT_NE(images, nullptr);
    ASSERT_NE(depths, nullptr);
    for (const char* element : {"body", "head"}) {
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(colourShown(images->get(element)->getData(slot)->datas),
                      0xFF00FF01u + static_cast<std::uint32_t>(slot));
            ASSERT_NE(depths->get(element)->getData(slot)->datas, nullptr);
            EXPECT_TRUE(depths->get(element)->getData(slot)->datas->IsRelativeHeight());
        }
    }
    // One resource line moves both the picture and its depth map, so its x is checked on the image
    // and its y on the depth. Were only one of them moved, the depths would no longer lie under
    // the pixels.
    EXPECT_EQ(images->get("head")->getData(1)->getOffsetX(), 7);
    EXPECT_EQ(depths->get("head")->getData(1)->getOffsetY(), -3);
}

TEST_F(ModelLoadingTest, AComposedDepthModelInAtlasesGetsEachFramesRectangleOfItsElementsDepthAtlas) {
    // Each element has an atlas of two pixels side by side, and the descriptor cuts one pixel from
    // it for each frame. It names the picture atlases only; the depth atlas is found by its
    // element's path and cut by the same rectangles.
    const std::string descriptorText = R"(<model><header fps="8" compType="map"/>
        <animations><animation name="idle" angles="1" length="2"/></animations>
        <elements><element name="body"/><element name="head"/></elements>
        <spritesheet><description element="body" file="color/body/atlas.png" id="body"/>
          <description element="head" file="color/head/atlas.png" id="head"/></spritesheet>
        <resourceType display="spritesheet" depth="binary-depth-zmap-atlas"/>
        <resources><element name="body"><animation name="idle">
          <resource a="0" f="1" atid="body" atx="0" aty="0" atw="1" ath="1"/>
          <resource a="0" f="2" atid="body" atx="1" aty="0" atw="1" ath="1"/></animation></element>
        <element name="head"><animation name="idle">
          <resource a="0" f="1" atid="head" atx="0" aty="0" atw="1" ath="1"/>
          <resource a="0" f="2" atid="head" atx="1" aty="0" atw="1" ath="1" png_y="-3"/></animation></element>
        </resources></model>)";
    testsupport::ZipBuilder zip;
    zip.file("descriptor.xml", descriptorText);
    zip.file("color/body/atlas.png", png(2, 1, 0xFF00FF00u));
    zip.file("color/head/atlas.png", png(2, 1, 0xFF0000FFu));
    // 2 x 1 ranks of 2 bits: the body at 2 then nothing, the head at 1 in both frames.
    zip.file("depth/body/atlas.zmap", std::string("\0\2\0\1\x80", 5));
    // The length 5 is given because the text holds zero bytes, at which a plain C string would
    // end. The last byte, 0x50, is 01 01 00 00 in pairs of bits, so both frames read rank 1.
    zip.file("depth/head/atlas.zmap", std::string("\0\2\0\1\x50", 5));
    const auto bytes = zip.bytes();
    serve("npc.zip", std::string(bytes.begin(), bytes.end()));

    ASSERT_TRUE(models.create(ModelXmlData("npc", "", "npc.zip"), true));
    ASSERT_TRUE(loadAll());

    const auto images = lib->getComposedModel("npcnpc.zip");
    const auto depths = lib->getComposedModelZMap("npcnpc.zip");
    ASSERT_NE(images, nullptr);
    ASSERT_NE(depths, nullptr);
    // Ranks by slot for each element. The body's two frames differ, so taking the wrong rectangle
    // of the atlas would show.
    const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> ranks{{"body", {2, 0}}, {"head", {1, 1}}};
    for (const auto& [element, expected] : ranks) {
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            EXPECT_NE(images->get(element)->getData(slot)->datas, nullptr);
            const auto map = depths->get(element)->getData(slot)->datas;
            ASSERT_NE(map, nullptr) << element << slot;
            // The atlas is 2 wide. A width of 1 shows that the frame got its own cut and not the
            // whole map.
            EXPECT_EQ(map->GetWidth(), 1u);
            EXPECT_EQ(map->GetZ(0, 0), expected[static_cast<std::size_t>(slot)]) << element << slot;
        }
    }
    EXPECT_EQ(depths->get("head")->getData(1)->getOffsetY(), -3);
}

TEST_F(ModelLoadingTest, AnAtlasModelInFlatNamesWithItsDescriptorBesideTheArchive) {
    // Three frames are declared, but frame 2 has no resource line. Its slot has to stay in place
    // and empty, so that frame 3 is still found in slot 2.
    const std::string descriptorText = R"(<model><header fps="10"/>
        <animations><animation name="idle" angles="1" length="3"/></animations>
        <spritesheet><description file="color/all/idle/atlas.png" id="a0"/></spritesheet>
        <resourceType display="spritesheet"/>
        <resources><element><animation name="idle">
          <resource a="0" f="1" atid="a0" atx="0" aty="0" atw="2" ath="3"/>
          <resource a="0" f="3" atid="a0" atx="2" aty="0" atw="2" ath="3" png_x="-1"/>
        </animation></element></resources></model>)";
    auto atlas = BitmapData::create(4, 3, true, 0xFF0000FFu);
    const auto atlasBytes = platform::display::PngCodec::encode(*atlas);
    testsupport::ZipBuilder zip;
    zip.file("color/all/idle/atlas.png", std::string(atlasBytes.begin(), atlasBytes.end()));
    const auto bytes = zip.bytes();
    serve("tree.zip", std::string(bytes.begin(), bytes.end()));
    serve("tree.xml", descriptorText);

    ASSERT_TRUE(models.create(ModelXmlData("tree", "tree.xml", "tree.zip", "tree"), true));
    // The entity that carries the load is named after the model's id and exists as soon as create
    // returns, before the first engine frame.
    ASSERT_NE(engine.getEntity("tree_loading"), nullptr);
    ASSERT_TRUE(loadAll());

    const auto model = lib->getSimpleModel("tree");
    ASSERT_NE(model, nullptr);
    const auto first = std::dynamic_pointer_cast<display::img::ImageSpriteSheet>(model->getData(0)->datas);
    ASSERT_NE(first, nullptr);
    // The width is that of the rectangle, while the atlas itself is 4 wide.
    EXPECT_EQ(first->getWidth(), 2);
    EXPECT_EQ(model->getData(1)->datas, nullptr);
    EXPECT_NE(model->getData(2)->datas, nullptr);
    EXPECT_EQ(model->getData(2)->getOffsetX(), -1);
    // Both frames are cut from one registered sheet, so the atlas isn't taken in once per frame.
    EXPECT_EQ(lib->getSpriteSheetManager("tree")->getSpriteSheetQuantity(), 1);
}

TEST_F(ModelLoadingTest, FlatNamesAreReadToo) {
    const std::string descriptorText = R"(<model><header fps="10"/>
        <animations><animation name="walk" angles="4" length="2"/></animations>
        <resourceType display="bitmap-single"/><resources/></model>)";
    testsupport::ZipBuilder zip;
    zip.file("descriptor.xml", descriptorText);
    // This name has its parts joined by underscores instead of slashes. Frame 0002 is expected in
    // slot 3, and with two frames to an angle 3 = 1 x 2 + 1, so the part "900" has to be read as
    // the second of the four angles.
    zip.file("hero_x_walk_all_900_C_0002.png", png(1, 1, 0xFF123456u));
    const auto bytes = zip.bytes();
    serve("hero.zip", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(models.create(ModelXmlData("hero", "", "hero.zip", "hero"), true));
    ASSERT_TRUE(loadAll());
    EXPECT_EQ(colourShown(lib->getSimpleModel("hero")->getData(3)->datas), 0xFF123456u);
}

// Counts the entries stored, which answer within the hand-over.
class CountingMethod : public storer::method::IStoringMethod {
public:
    bool store(const storer::StoringInfo&, const std::any&) override {
        ++stored;
        return true;
    }
    [[nodiscard]] const storer::StoringType& getStoringType() const override { return storer::StoringType::frame; }
    // Counts over the method's whole life; the test takes differences to get the entries of one
    // frame.
    int stored = 0;
};

TEST_F(ModelLoadingTest, HandsElevenEntriesToTheStorerEachFrame) {
    const auto counter = std::make_shared<CountingMethod>();
    // "count" is the display type named in the descriptor below. The lambda returns the counter
    // the test holds, so the entries stored by the loader can be read here.
    storingMethods->addMethod("count", [counter](ModelLibrary&, const ModelData&) { return counter; });
    testsupport::ZipBuilder zip;
    for (int i = 0; i < 25; ++i) {
        zip.file(fmt::format("color/all/walk/0/{:04}.bin", i + 1), "x");
    }
    const auto bytes = zip.bytes();
    serve("many.zip", std::string(bytes.begin(), bytes.end()));
    // The descriptor is served beside the archive, which therefore holds nothing but the 25
    // entries to be counted.
    serve("many.xml",
          R"(<model><header fps="10"/><animations><animation name="walk" angles="1" length="25"/></animations>
                         <resourceType display="count"/></model>)");
    ASSERT_TRUE(models.create(ModelXmlData("many", "many.xml", "many.zip", "many"), true));

    std::vector<int> perFrame;
    std::vector<double> progressSeen;
    int before = 0;
    ASSERT_TRUE(testsupport::runUntil(loop, [&] {
        engine.update(0.016);
        // Frames in which nothing was stored, such as those spent waiting for the download, leave
        // no entry, so the list doesn't depend on the server's speed.
        if (counter->stored != before) {
            perFrame.push_back(counter->stored - before);
            before = counter->stored;
        }
        progressSeen.push_back(progress.progress);
        return completed > 0;
    }));
    // 25 entries at no more than 11 a frame: 11, 11 and the remaining 3. Changing the size of a
    // batch in the storer means changing this list.
    EXPECT_EQ(perFrame, (std::vector<int>{11, 11, 3}));
    EXPECT_EQ(progressSeen.back(), 1);
    // The progress may stand still from one frame to the next, but it must never go back.
    EXPECT_TRUE(std::is_sorted(progressSeen.begin(), progressSeen.end()));
}

TEST_F(ModelLoadingTest, AMissingArchiveGivesTheFallbackModel) {
    // Nothing is served under this path. create still answers true, because the failure comes to
    // light only when the load runs.
    ASSERT_TRUE(models.create(ModelXmlData("ghost", "", "ghost.zip", "ghost"), true));
    ASSERT_TRUE(loadAll());
    const auto frame = lib->getFixModel("ghost");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOffsetX(), -15);
    EXPECT_EQ(frame->getOffsetY(), -24);
    // The fallback replaces the frame animation the archive would have given, so the header has to
    // say fix, or the component factory would look for frames that aren't there.
    EXPECT_EQ(lib->getModelData("ghost")->type, ModelType::fix);
    EXPECT_TRUE(log.contains(
        "error", "zip file \"ghost.zip\" not found in Assets, setting fallback model for the model \"ghost\"."));
}

TEST_F(ModelLoadingTest, ABrokenArchiveEndsWithTheFallbackModel) {
    // The body starts with the signature of a zip entry but has no directory after it, so a look
    // at the first bytes alone wouldn't reject it.
    serve("broken.zip", "PK\3\4 this is not an archive");
    ASSERT_TRUE(models.create(ModelXmlData("broken", "", "broken.zip", "broken"), true));
    ASSERT_TRUE(loadAll());
    EXPECT_NE(lib->getFixModel("broken"), nullptr);
}

TEST_F(ModelLoadingTest, AClipLibraryModelEndsWithTheDefaultImage) {
    // Three letters of a clip library's signature and no clip inside, so the lookup of "Prop" has
    // to fail and give the default image.
    serve("prop.swf", "FWS");
    ASSERT_TRUE(models.create(ModelXmlData("Prop", "", "prop.swf", "prop"), true));
    ASSERT_TRUE(loadAll());
    const auto frame = lib->getFixModel("prop");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->datas->getWidth(), 30);
    EXPECT_TRUE(log.contains("error", "MovieClip \"Prop\" not found in SWF \"prop.swf\", using default."));
}

TEST_F(ModelLoadingTest, ABitmapModelAndUnsupportedResources) {
    // The extension is in capitals and must still be recognised as a picture.
    serve("rock.PNG", png(3, 3, 0xFF808080u));
    ASSERT_TRUE(models.create(ModelXmlData("rock", "", "rock.PNG", "rock"), true));
    ASSERT_TRUE(loadAll());
    EXPECT_EQ(lib->getFixModel("rock")->datas->getWidth(), 3);

    // Refused by create itself, from the type of the resource. No load is started, so there is
    // nothing to wait for.
    EXPECT_FALSE(models.create(ModelXmlData("song", "", "song.mp3", "song"), true));
    EXPECT_TRUE(log.contains(
        "error", "Resource of type \"sound\" not supported, skipping model (id \"song\") loading and creation."));
}

TEST(ModelLoaderFactory, JoinsItsFolderToEveryPath) {
    // Joining paths doesn't touch the loaders, so null will do for them here.
    ModelLoaderFactory factory(nullptr, std::make_shared<ModelLibrary>(), "assets");
    EXPECT_EQ(factory.withFolder("models/a.zip"), "assets/models/a.zip");
    // With an empty folder the path must stay as it was, without a slash in front that would make
    // it absolute.
    factory.setFolder("");
    EXPECT_EQ(factory.withFolder("models/a.zip"), "models/a.zip");
}

TEST(ModelLoaderFactory, ADeclarationWithoutResourceIsRefused) {
    testsupport::RecordingLog log;
    ModelLoaderFactory factory(nullptr, std::make_shared<ModelLibrary>());
    pugi::xml_document document;
    // The item has an id and a name but no resource, which create reports as type "other". The
    // loaders are null here, so the refusal has to come before they are used.
    document.load_string(R"(<item genre="Model"><id>lost</id><name>n</name></item>)");
    EXPECT_FALSE(factory.create(ModelXmlData::fromXml(document.first_child()), true));
    EXPECT_TRUE(log.contains(
        "error", "Resource of type \"other\" not supported, skipping model (id \"lost\") loading and creation."));
}

TEST(ModelXmlData, MakesItsIdAndPathsAndReadsBackWhatItWrites) {
    const ModelXmlData tree("tree", "", "assets/tree.zip");
    // A model without an id gets its name and its full path joined, with nothing between them.
    EXPECT_EQ(tree.id, "treeassets/tree.zip");
    // The path is split after its last slash: the folder keeps the slash and the resource is the
    // bare file name.
    EXPECT_EQ(tree.resourcePath, "assets/");
    EXPECT_EQ(tree.resource, "tree.zip");

    // The nodes of pugixml are handles into their document, so the document has to live as long as
    // item is read.
    pugi::xml_document document;
    const ModelXmlData avatar("avatar", "avatar.xml", "assets/Avatar/Avatar.zip", "avatar-model");
    const pugi::xml_node item = avatar.toXml(document);
    EXPECT_STREQ(item.attribute("genre").value(), "Model");
    EXPECT_STREQ(item.first_child().name(), "id");
    const ModelXmlData back = ModelXmlData::fromXml(item);
    EXPECT_EQ(back.id, "avatar-model");
    EXPECT_EQ(back.name, "avatar");
    EXPECT_EQ(back.xml, "avatar.xml");
    EXPECT_EQ(back.fullPath, "assets/Avatar/Avatar.zip");

    pugi::xml_document partial;
    // An empty id element counts as no id, and there is no path to add, so the id made here is the
    // name alone.
    partial.load_string(R"(<item genre="Model"><name>n</name><id/></item>)");
    const ModelXmlData read = ModelXmlData::fromXml(partial.first_child());
    EXPECT_EQ(read.resource, "");
    EXPECT_EQ(read.id, "n");
}

} // namespace
} // namespace quorvent::iso::model
