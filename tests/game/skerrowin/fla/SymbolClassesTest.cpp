#include "game/skerrowin/fla/SymbolClasses.h"

#include "game/skerrowin/fla/SymbolArt.h"
#include "game/skerrowin/fla/itemDisplay.h"
#include "platform/Folders.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/tools/assets/Clip.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::MovieClip;
using quorvent::tools::assets::Clip;

class SymbolClassesTest : public testing::Test {
protected:
    SymbolClassesTest() {
        platform::Folders::setApplication(QUORVENT_CONTENT);
        skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    }
    ~SymbolClassesTest() override { platform::Folders::setApplication({}); }

    static std::shared_ptr<MovieClip> make(const std::string& name, const std::string& library = "gui.swf") {
        return quorvent::assets::Assets::global().getMovieClip<MovieClip>(library, name);
    }
};

enum class Kind { clip, text, button };

struct Child {
    std::string path;
    Kind kind;
};

// A child reached by its path of names, checked for its kind: buttons are clips with the eight
// button frames and a click zone.
void expectChild(const MovieClip& symbol, const Child& child) {
    const platform::display::DisplayObjectContainer* parent = &symbol;
    std::string rest = child.path;
    for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        parent = Clip::doc(parent, rest.substr(0, dot)).get();
        ASSERT_NE(parent, nullptr) << child.path;
        rest = rest.substr(dot + 1);
    }
    if (child.kind == Kind::text) {
        EXPECT_NE(Clip::tf(parent, rest), nullptr) << child.path;
        return;
    }
    const auto clip = Clip::mc(parent, rest);
    ASSERT_NE(clip, nullptr) << child.path;
    if (child.kind == Kind::button) {
        EXPECT_EQ(clip->totalFrames(), 8) << child.path;
        EXPECT_NE(Clip::mc(clip.get(), "zoneClick"), nullptr) << child.path;
    }
}

std::vector<Child> sliderChildren(const std::string& slider) {
    std::vector<Child> children{{slider, Kind::clip}, {slider + ".infos", Kind::text}};
    for (const char* name : {"cursor", "barScroll", "container", "waitAnim", "maskReference"}) {
        children.push_back({slider + "." + name, Kind::clip});
    }
    return children;
}

TEST_F(SymbolClassesTest, EverySymbolHasItsChildrenAndArt) {
    const struct {
        std::string name;
        std::vector<Child> children;
        int frames;
    } symbols[] = {
        {"skerrowin.fla.closeBtn", {}, 1},
        {"skerrowin.fla.reloadBtn", {}, 1},
        {"skerrowin.fla.dialogBulle", {{"bgBulle", Kind::clip}, {"content", Kind::text}}, 1},
        {"skerrowin.fla.dialogChoiceBlock", {{"zoneClick", Kind::clip}, {"title", Kind::text}}, 8},
        {"skerrowin.fla.dialogChoicePopup", sliderChildren("choiceSlider"), 1},
        {"skerrowin.fla.dialogPopUp", {{"bg", Kind::clip}}, 1},
        {"skerrowin.fla.hud.inventory",
         {{"notif", Kind::clip}, {"notif.nbreNotif", Kind::text}, {"btnInventory", Kind::button}},
         1},
        {"skerrowin.fla.inventoryItemSlider", {{"zoneClick", Kind::clip}, {"title", Kind::text}}, 8},
        {"skerrowin.fla.inventoryPopup", sliderChildren("slider"), 1},
        {"skerrowin.fla.inventoryPopup",
         {{"displayContainer", Kind::clip}, {"closeBtn", Kind::button}, {"slider", Kind::clip}},
         1},
        {"skerrowin.fla.itemDisplay", {{"desc", Kind::text}, {"title", Kind::text}, {"picture", Kind::clip}}, 1},
        {"skerrowin.fla.textBlock", {{"content", Kind::text}}, 1},
    };
    testsupport::RecordingLog log;
    for (const auto& symbol : symbols) {
        const auto made = make(symbol.name);
        ASSERT_NE(made, nullptr) << symbol.name;
        EXPECT_EQ(made->totalFrames(), symbol.frames) << symbol.name;
        EXPECT_GT(made->width(), 20) << symbol.name;
        EXPECT_GT(made->height(), 20) << symbol.name;
        for (const Child& child : symbol.children) {
            expectChild(*made, child);
        }
    }
    EXPECT_EQ(log.problems(), "");
}

TEST_F(SymbolClassesTest, EachRequestMakesItsOwnInstanceWhateverTheLibraryName) {
    const auto first = make("skerrowin.fla.itemDisplay");
    const auto second = make("skerrowin.fla.itemDisplay", "");
    const auto third = make("skerrowin.fla.itemDisplay", "another.swf");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(first, second);
    const auto a = std::dynamic_pointer_cast<skerrowin::fla::itemDisplay>(first);
    const auto b = std::dynamic_pointer_cast<skerrowin::fla::itemDisplay>(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->title, b->title);
    EXPECT_NE(a->desc, b->desc);
    EXPECT_EQ(Clip::tf(first.get(), "title"), a->title);
    EXPECT_DOUBLE_EQ(first->width(), third->width());
    EXPECT_EQ(make("skerrowin.fla.noSuchSymbol"), nullptr);
}

// The speech bubble's art is centred on its origin, as the bubble places it.
TEST_F(SymbolClassesTest, TheBubbleIsCentredOnItsOrigin) {
    const auto bubble = make("skerrowin.fla.dialogBulle");
    ASSERT_NE(bubble, nullptr);
    const auto bounds = bubble->getBounds(*bubble);
    EXPECT_NEAR(bounds.x + bounds.width / 2, 0, 1);
    EXPECT_NEAR(bounds.y, 0, 2);
}

TEST_F(SymbolClassesTest, BrokenArtShowsNothingButKeepsTheChildrenAndIsToldOnce) {
    testsupport::TempHome home;
    platform::Folders::setApplication(home.home());
    const auto file = home.home() / skerrowin::fla::SymbolArt::fileOf("dialogBulle");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
    testsupport::RecordingLog log;
    for (int request = 0; request < 2; ++request) {
        const auto bubble = make("skerrowin.fla.dialogBulle");
        ASSERT_NE(bubble, nullptr);
        auto picture = platform::display::BitmapData::create(400, 100, true, 0);
        picture->draw(*bubble, platform::geom::Matrix(1, 0, 0, 1, 200, 10));
        EXPECT_EQ(support::inkBox(*picture).x0, -1);
        EXPECT_DOUBLE_EQ(Clip::mc(bubble.get(), "bgBulle")->width(), 0);
        expectChild(*bubble, {"bgBulle", Kind::clip});
        expectChild(*bubble, {"content", Kind::text});
    }
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].criticality, "error");
    EXPECT_EQ(log.entries()[0].message, "The interface symbol \"dialogBulle\" shows nothing: " + file.string() +
                                            ": not well-formed XML (Error parsing start element tag at byte 44)");
}

} // namespace
