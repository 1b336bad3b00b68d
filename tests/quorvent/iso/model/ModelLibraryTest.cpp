/*
 * Checks ModelLibrary as a store that maps ids to headers, frames, depth models and managers, and
 * checks the placeholder bitmaps it offers. Each kind has its own setter and getter, an id with
 * nothing set gives null, and a model is listed by its header rather than by its frames. The tests
 * build a library of their own, so they share no entries; the placeholders come from static
 * functions instead, and one test settles which of those return a shared bitmap and which a new
 * one.
 */
#include "quorvent/iso/model/ModelLibrary.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "support/FrameModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model {
namespace {

using composition::utils::CompositionType;
using display::img::spriteSheet::SpriteSheetManager;
using testsupport::frames::solidImage;
using Names = std::vector<std::string>;

// The second header differs in type as well as in identity, and it replaces the first one
// completely. The id is still listed once.
TEST(ModelLibrary, HeadersAreNoneUntilSetAndTheLastSetWins) {
    ModelLibrary library;
    EXPECT_EQ(library.getModelData("robot"), nullptr);
    const auto a = std::make_shared<ModelData>("robot", ModelType::simple);
    const auto b = std::make_shared<ModelData>("robot", ModelType::fix);
    library.setModelData("robot", a);
    library.setModelData("robot", b);
    EXPECT_EQ(library.getModelData("robot"), b);
    EXPECT_EQ(library.getAllModelKey(), (Names{"robot"}));
}

TEST(ModelLibrary, ListsEveryModelWithAHeaderOnce) {
    ModelLibrary library;
    EXPECT_TRUE(library.getAllModelKey().empty());
    for (const char* id : {"tree", "robot", "tree", "door"}) {
        library.setModelData(id, std::make_shared<ModelData>(id, ModelType::fix));
    }
    // This model has frames but no header, so "lamp" must be absent from the keys below.
    library.setFixModel("lamp", std::make_shared<ModelLibrary::FixModel>());
    auto keys = library.getAllModelKey();
    // The order in which the library lists its keys isn't part of what is checked, so they are
    // sorted before the comparison.
    std::ranges::sort(keys);
    EXPECT_EQ(keys, (Names{"door", "robot", "tree"}));
}

// Each kind is stored apart: what is set for one kind under an id is none for the others.
TEST(ModelLibrary, KeepsEachKindUnderItsOwnId) {
    ModelLibrary library;
    const auto fix = std::make_shared<ModelLibrary::FixModel>(solidImage(2, 2, 0xFF000000u), -1, -2);
    const auto simple = std::make_shared<ModelLibrary::SimpleModel>();
    const auto manager = std::make_shared<ModelLibrary::CompositionManager>("robot");
    library.setFixModel("lamp", fix);
    library.setSimpleModel("walker", simple);
    library.setCompositionManager("robot", manager);
    EXPECT_EQ(library.getFixModel("lamp"), fix);
    EXPECT_EQ(library.getSimpleModel("walker"), simple);
    EXPECT_EQ(library.getCompositionManager("robot"), manager);
    // Each of these ids is known for some other kind. A null answer shows that a getter doesn't
    // fall back on a neighbouring kind.
    EXPECT_EQ(library.getFixModel("walker"), nullptr);
    EXPECT_EQ(library.getSimpleModel("lamp"), nullptr);
    EXPECT_EQ(library.getCompositionManager("lamp"), nullptr);
    EXPECT_EQ(library.getModelData("lamp"), nullptr);
}

TEST(ModelLibrary, AComposedModelHasNoDepthCopyUntilOneIsSet) {
    ModelLibrary library;
    const auto images = std::make_shared<ModelLibrary::ImageContainer::Composed>();
    library.setComposedModel("robot", images);
    EXPECT_EQ(library.getComposedModel("robot"), images);
    // Setting the images leaves both depth kinds empty. They have to be set on their own under the
    // same id, and a reader must expect null for a model that has none.
    EXPECT_EQ(library.getComposedModelZMap("robot"), nullptr);
    EXPECT_EQ(library.getComposedModelZLayer("robot"), nullptr);
    const auto zmaps = std::make_shared<ModelLibrary::ZMapContainer::Composed>();
    const auto zlayers = std::make_shared<ModelLibrary::ZLayerContainer::Composed>();
    library.setComposedModelZMap("robot", zmaps);
    library.setComposedModelZLayer("robot", zlayers);
    EXPECT_EQ(library.getComposedModelZMap("robot"), zmaps);
    EXPECT_EQ(library.getComposedModelZLayer("robot"), zlayers);
    EXPECT_EQ(library.getComposedModel("tree"), nullptr);
}

TEST(ModelLibrary, SpriteSheetManagersOfAComposedModelGoByElement) {
    ModelLibrary library;
    const auto data = std::make_shared<ModelData>("robot", ModelType::composed(CompositionType::map));
    library.setModelData(data->id, data);
    std::map<std::string, std::shared_ptr<SpriteSheetManager>> managers;
    for (const char* element : {"body", "head"}) {
        managers[element] = std::make_shared<SpriteSheetManager>();
        // The key is the model's id, a hyphen and the element, as in "robot-body". The library
        // takes it as one plain id, so asking for "robot" alone finds no manager, not even that of
        // the first element.
        library.setSpriteSheetManager(data->id + "-" + element, managers[element]);
    }
    EXPECT_EQ(library.getSpriteSheetManager("robot-body"), managers["body"]);
    EXPECT_EQ(library.getSpriteSheetManager("robot-head"), managers["head"]);
    EXPECT_EQ(library.getSpriteSheetManager("robot"), nullptr);
}

// make is called inside the test body, so a bitmap is created when its test runs and not while the
// suites are being registered. The label becomes the test's name.
struct PlaceholderCase {
    const char* label;
    std::function<std::shared_ptr<platform::display::BitmapData>()> make;
};

class Placeholders : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, Are30By30AndTransparentEverywhere) {
    const auto bitmap = GetParam().make();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 30);
    EXPECT_EQ(bitmap->height(), 30);
    EXPECT_TRUE(bitmap->transparent());
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            // A pixel is read as ARGB, so shifting by 24 leaves its alpha. A value such as
            // 0x00FFFFFF would pass, since the colour beneath a zero alpha doesn't matter. The
            // assertion stops at the first bad pixel instead of reporting up to 900 of them.
            ASSERT_EQ(bitmap->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bitmaps, Placeholders,
    testing::Values(PlaceholderCase{"defaultDisplay", [] { return ModelLibrary::defaultDisplay(); }},
                    PlaceholderCase{"defaultElemDisplay", [] { return ModelLibrary::defaultElemDisplay(); }},
                    PlaceholderCase{"CreateDefault", [] { return ModelLibrary::CreateDefault(); }},
                    PlaceholderCase{"CreateElemDefault", [] { return ModelLibrary::CreateElemDefault(); }}),
    [](const auto& info) { return std::string(info.param.label); });

// The default functions return the same bitmap on each call, so drawing on it would show up for
// everyone who holds it. CreateDefault gives a separate one, and the element placeholder is
// distinct from that of a whole model.
TEST(ModelLibrary, PlaceholdersAreMadeOnce) {
    EXPECT_EQ(ModelLibrary::defaultDisplay(), ModelLibrary::defaultDisplay());
    EXPECT_NE(ModelLibrary::CreateDefault(), ModelLibrary::defaultDisplay());
    EXPECT_NE(ModelLibrary::defaultElemDisplay(), ModelLibrary::defaultDisplay());
}

} // namespace
} // namespace quorvent::iso::model
