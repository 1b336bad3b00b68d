/*
 * Asks the factory for storing methods by name and checks the class of each, then runs some of
 * them to see that they got the right parts of the library. The factory looks up models, depth
 * models and sprite sheet managers under the id in the ModelData, so these must be registered
 * before create is called. What a method stores is read back through the same ModelLibrary. A name
 * it does not know and a container that is absent both give null, so callers must check the result
 * before using it.
 */
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/PngCodec.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageVideoSWF.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/storer/method/BinaryZMapAtlasStoring.h"
#include "quorvent/iso/model/storer/method/BinaryZMapStoring.h"
#include "quorvent/iso/model/storer/method/SingleBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SingleDepthBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SpeechVideoStoring.h"
#include "quorvent/iso/model/storer/method/SpriteSheetStoring.h"
#include "quorvent/iso/model/storer/method/VideoAngleStoring.h"
#include "support/RecordingLog.h"
#include "support/VideoPackages.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace quorvent::iso::model::storer::method::factory {
namespace {

using composition::utils::CompositionManager;
using composition::utils::CompositionType;
using display::img::ImageInterface;
using display::img::spriteSheet::SpriteSheetManager;

// A library holding a composed model "npc1" with the elements body and head, and a simple model "tree".
struct Library {
    // Fills lib, which exists by now because its initializer below runs before this body. Both
    // kinds of model have an animation "talk" of 2 frames in 1 direction, so angle 0 and frame 0
    // mean slot 0 in each.
    Library() {
        auto composed = std::make_shared<ModelLibrary::ImageContainer::Composed>();
        auto zmaps = std::make_shared<ModelLibrary::ZMapContainer::Composed>();
        auto manager = std::make_shared<CompositionManager>("npc1");
        manager->setAvailableElements({"body", "head"});
        for (const char* element : {"body", "head"}) {
            auto model = std::make_shared<ModelLibrary::SimpleModel>();
            model->addAnim("talk", 2, 1);
            composed->set(element, model);
            auto depth = std::make_shared<IsoAssetModel<composition::utils::zmap::ZMap>>();
            depth->addAnim("talk", 2, 1);
            zmaps->set(element, depth);
            // A composed model has one manager per element under the model id, a hyphen and the
            // element, such as "npc1-head"; a simple model has a single one under its plain id.
            // With another key the atlas method would not find its frames.
            lib->setSpriteSheetManager(std::string("npc1-") + element, std::make_shared<SpriteSheetManager>(2));
        }
        lib->setComposedModel("npc1", composed);
        lib->setComposedModelZMap("npc1", zmaps);
        lib->setCompositionManager("npc1", manager);
        auto tree = std::make_shared<ModelLibrary::SimpleModel>();
        tree->addAnim("talk", 2, 1);
        lib->setSimpleModel("tree", tree);
        lib->setSpriteSheetManager("tree", std::make_shared<SpriteSheetManager>(2));
    }
    std::shared_ptr<ModelLibrary> lib = std::make_shared<ModelLibrary>();
    // The ids have to equal the names registered in the constructor, as they are the keys for each
    // lookup.
    ModelData npc{"npc1", ModelType::composed(CompositionType::map)};
    ModelData tree{"tree", ModelType::simple};
};

template <class Method>
bool is(const std::shared_ptr<IStoringMethod>& method) {
    // The cast also gives null for a null pointer, so a method that was not made counts as false
    // and needs no check of its own. A class derived from Method would count as true.
    return std::dynamic_pointer_cast<Method>(method) != nullptr;
}

TEST(StoringMethodFactory, MakesEachMethodByItsExactName) {
    Library library;
    StoringMethodFactory factory;
    // The same name serves both kinds of model: the type in the ModelData decides between the
    // elements of "npc1" and the single model of "tree".
    EXPECT_TRUE(is<SingleBitmapStoring>(factory.create("bitmap-single", *library.lib, library.npc)));
    EXPECT_TRUE(is<SingleBitmapStoring>(factory.create("bitmap-single", *library.lib, library.tree)));
    EXPECT_TRUE(is<SingleDepthBitmapStoring>(factory.create("bitmap-depth-zmap", *library.lib, library.npc)));
    EXPECT_TRUE(is<BinaryZMapStoring>(factory.create("binary-depth-zmap", *library.lib, library.npc)));
    EXPECT_TRUE(is<BinaryZMapAtlasStoring>(factory.create("binary-depth-zmap-atlas", *library.lib, library.npc)));
    EXPECT_TRUE(is<SpriteSheetStoring>(factory.create("spritesheet", *library.lib, library.tree)));
    EXPECT_TRUE(is<VideoAngleStoring>(factory.create("swf-video-angle", *library.lib, library.tree)));
    EXPECT_TRUE(is<SpeechVideoStoring>(factory.create("speech-video", *library.lib, library.npc)));

    testsupport::RecordingLog log;
    // Names are compared with regard to case, so capitals make this one unknown: the result is
    // null, with a critical entry in the log.
    EXPECT_EQ(factory.create("Bitmap-Single", *library.lib, library.tree), nullptr);
    EXPECT_TRUE(
        log.contains("critical", "Can't create IStoringMethod from type \"Bitmap-Single\", returning \"null\"."));
}

TEST(StoringMethodFactory, MakesNoMethodOverAMissingContainer) {
    Library library;
    StoringMethodFactory factory;
    // Its type is valid but nothing is registered under its id, so each lookup comes back without
    // a container and no method is made.
    const ModelData stranger("stranger", ModelType::composed(CompositionType::map));
    for (const char* name : {"bitmap-single", "bitmap-depth-zmap", "binary-depth-zmap", "binary-depth-zmap-atlas",
                             "spritesheet", "swf-video-angle", "speech-video"}) {
        EXPECT_EQ(factory.create(name, *library.lib, stranger), nullptr) << name;
    }
    // The model "tree" exists, but it has no depth models, and a depth method without them is not
    // made either.
    EXPECT_EQ(factory.create("bitmap-depth-zmap", *library.lib, library.tree), nullptr);
}

TEST(StoringMethodFactory, TheComposedAtlasMethodUsesTheManagerOfEachElement) {
    Library library;
    StoringMethodFactory factory;
    const auto head = library.lib->getSpriteSheetManager("npc1-head");
    head->createSpriteSheet("color/head/talk/atlas.png", "a");
    // Frame 1 of the manager is slot 1 of the element, which is where the image is looked for
    // below.
    head->setSpriteSheetInfo(1, "a", 0, 0, 1, 1);
    const auto method = factory.create("spritesheet", *library.lib, library.npc);
    StoringInfo info;
    info.init(StoringType::spritesheet, "png", true, -1, -1, "talk", "head");
    info.setAdditional("filename", "color/head/talk/atlas.png");
    EXPECT_TRUE(method->store(info, std::any(platform::display::BitmapData::create(1, 1, true, 0xFFFFFFFFu))));
    EXPECT_NE(library.lib->getComposedModel("npc1")->get("head")->getData(1)->datas, nullptr);
    // The file name stays that of the head atlas. The manager of "body" has no sheet of that name,
    // so the refusal shows that each element is served by its own manager and not by a common one.
    info.element = "body";
    EXPECT_FALSE(method->store(info, std::any(platform::display::BitmapData::create(1, 1, true, 0xFFFFFFFFu))));
}

// Both frames have the same colour, since just the class of the stored image matters to the test
// using it.
std::shared_ptr<platform::display::ClipPackage> twoFrameClip() {
    return testsupport::videoPackage({0xFF00FF00u, 0xFF00FF00u});
}

TEST(StoringMethodFactory, CachedVideosBecomeBitmapsButSpeechStaysVideo) {
    Library library;
    StoringMethodFactory factory;
    // Set before create, so the method made next is built with it.
    factory.cacheVideoAsBitmap = true;
    StoringInfo angle;
    angle.init(StoringType::angle, "swf", true, -1, 0, "talk");
    ASSERT_TRUE(factory.create("swf-video-angle", *library.lib, library.tree)->store(angle, std::any(twoFrameClip())));
    EXPECT_NE(
        std::dynamic_pointer_cast<display::img::ImageBitmap>(library.lib->getSimpleModel("tree")->getData(0)->datas),
        nullptr);

    StoringInfo speech;
    speech.init(StoringType::speech, "swf", true, -1, 0, "talk", "all");
    // The flag is still on, yet the stored image is an ImageVideoSWF: the speech method is made
    // without regard to it. "Body" comes before "head" in name order, so its slot 0 gets the first
    // clip frame.
    ASSERT_TRUE(factory.create("speech-video", *library.lib, library.npc)->store(speech, std::any(twoFrameClip())));
    EXPECT_NE(std::dynamic_pointer_cast<display::img::ImageVideoSWF>(
                  library.lib->getComposedModel("npc1")->get("body")->getData(0)->datas),
              nullptr);
}

TEST(StoringMethodFactory, AnAddedMakerReplacesTheBuiltInOne) {
    Library library;
    StoringMethodFactory factory;
    const auto own = std::make_shared<SingleBitmapStoring>(library.lib->getSimpleModel("tree"), nullptr);
    // The lambda keeps a share of the method and returns the same one at each call, whatever model
    // it is asked for. Comparing pointers therefore proves that this maker ran and not the one
    // built in under the name.
    factory.addMethod("speech-video", [own](ModelLibrary&, const ModelData&) { return own; });
    EXPECT_EQ(factory.create("speech-video", *library.lib, library.npc), own);
}

} // namespace
} // namespace quorvent::iso::model::storer::method::factory
