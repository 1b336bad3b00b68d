/*
 * Exercises the asset store from end to end: values go in by name and type, come back out through
 * the getter of that type, and whatever the store reports is read from a recording log. Plain
 * storage, refused values, load failures, custom libraries keyed by class, and reset each get
 * their own tests. A second fixture registers small classes in the global class registry, and
 * symbols are then created by name through the store or directly through a symbol library. Several
 * tests also require an empty log, so a new message on a quiet path breaks them.
 */
#include "quorvent/assets/Assets.h"

#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/ZipData.h"
#include "support/RecordingLog.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixtures {
// The virtual destructor makes this type polymorphic, which the dynamic_cast on a created symbol
// needs in order to compile.
struct Clip {
    virtual ~Clip() = default;
};
struct Banner : Clip {};
struct Broken : Clip {
    // Throwing here stands for a symbol whose construction fails; "no skin" is the text a symbol
    // library is later expected to quote in its error.
    Broken() { throw std::runtime_error("no skin"); }
};
// Deliberately not derived from Clip, so it can be registered and found by name and still be the
// wrong kind of object.
struct NotAClip {};
struct Custom {};
} // namespace fixtures

namespace quorvent::assets {
namespace {

using platform::utils::ByteArray;

// The store only passes bitmaps on, so the display layer's class need not be complete: a handle on
// some other object stands in for one.
std::shared_ptr<platform::display::BitmapData> someBitmap() {
    // The aliasing constructor shares ownership of the int but hands out its address as a bitmap.
    // Only the int is ever deleted, so the incomplete class is never destroyed. The handle may be
    // compared and passed on, but not dereferenced.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<platform::display::BitmapData>(
        owner, reinterpret_cast<platform::display::BitmapData*>(owner.get()));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own store and its
// own recorder.
class AssetsTest : public testing::Test {
protected:
    Assets assets;
    testsupport::RecordingLog log;
};

TEST_F(AssetsTest, ALaterAssetUnderTheSameNameReplacesTheFirstSilently) {
    assets.addRawText("a.txt", "first");
    assets.addRawText("a.txt", "second");
    EXPECT_TRUE(assets.exists("a.txt"));
    EXPECT_EQ(assets.getRawText("a.txt"), "second");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AssetsTest, TypeLibrariesAreIndependent) {
    const auto bitmap = someBitmap();
    assets.addRawText("same", "text");
    assets.addBitmapData("same", bitmap);
    EXPECT_EQ(assets.getRawText("same"), "text");
    EXPECT_EQ(assets.getBitmapData("same"), bitmap);
    EXPECT_TRUE(assets.exists("same", AssetsType::text));
    EXPECT_TRUE(assets.exists("same", AssetsType::bitmapData));
    // The untyped lookup would find "same"; only the typed one can show that the zip library was
    // left alone.
    EXPECT_FALSE(assets.exists("same", AssetsType::zip));
}

TEST_F(AssetsTest, EachTypeSelectsItsLibrary) {
    auto bytes = std::make_shared<ByteArray>(ByteArray{1, 2});
    auto sound = std::make_shared<SoundData>(bytes);
    auto swf = std::make_shared<SwfData>();
    auto zip = std::make_shared<ZipData>(std::make_shared<ByteArray>(testsupport::ZipBuilder().bytes()));
    assets.add("b", bytes, AssetsType::bytes);
    assets.add("s", sound, AssetsType::sound);
    assets.add("w", swf, AssetsType::swf);
    assets.add("z", zip, AssetsType::zip);
    assets.add("t", "text", AssetsType::text);
    assets.add("o", AssetValue("anything"), AssetsType::other);
    EXPECT_EQ(assets.getBytesData("b"), bytes);
    EXPECT_EQ(assets.getSound("s"), sound);
    EXPECT_EQ(assets.getSwf("w"), swf);
    EXPECT_EQ(assets.getZip("z"), zip);
    EXPECT_EQ(assets.getRawText("t"), "text");
    EXPECT_EQ(*assets.getOther("o").text(), "anything");
    // The generic getter returns a wrapped value, so identity is checked with same(): it must hold
    // the very object that was added, not an equal one.
    EXPECT_TRUE(assets.get("z", AssetsType::zip).same(zip));
    EXPECT_TRUE(assets.getLibFromType(AssetsType::sound).exists("s"));
}

TEST_F(AssetsTest, AddingAsTextStoresTheTextForm) {
    // Text is the lenient case: a byte array is not refused but turned into its "[object ...]"
    // form, whereas a string offered as a zip is rejected.
    assets.add("zip as text", std::make_shared<ByteArray>(), AssetsType::text);
    EXPECT_EQ(assets.getRawText("zip as text"), "[object platform.utils.ByteArray]");
}

TEST_F(AssetsTest, AValueOfAnotherClassIsRefused) {
    // An error page delivered in place of an archive is the kind of value this catches. The lookup
    // below names no type, so it also shows the string was not filed under another library
    // instead.
    assets.add("a.zip", "<html>404</html>", AssetsType::zip);
    EXPECT_FALSE(assets.exists("a.zip"));
    EXPECT_TRUE(log.contains("error", "Asset \"a.zip\" is not of the type zip and is not stored."));
}

TEST_F(AssetsTest, StoringNoneKeepsTheNameCounted) {
    assets.addZip("model.zip",
                  std::make_shared<ZipData>(std::make_shared<ByteArray>(testsupport::ZipBuilder().bytes())));
    // A null pointer overwrites the archive but keeps the key. A true exists() therefore does not
    // promise a usable pointer, and callers still have to test what getZip returns.
    assets.addZip("model.zip", nullptr);
    EXPECT_TRUE(assets.exists("model.zip", AssetsType::zip));
    EXPECT_EQ(assets.getZip("model.zip"), nullptr);
}

TEST_F(AssetsTest, AbsentNamesGiveNothingAndLogNothing) {
    // Absence takes the form that suits the return type: an empty optional for text, a null
    // pointer for objects, a none value for the untyped getter.
    EXPECT_EQ(assets.getRawText("x"), std::nullopt);
    EXPECT_EQ(assets.getZip("x"), nullptr);
    EXPECT_TRUE(assets.getOther("x").isNone());
    EXPECT_FALSE(assets.exists("x"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AssetsTest, FailuresAreRecordedApartFromAssets) {
    assets.addRawText("a.txt", "kept");
    assets.addFail("a.txt");
    // With no reason given, the default "unknow" is both logged and stored; the spelling is part
    // of the compared text.
    EXPECT_TRUE(log.contains("error", "This Assets failed at loading : a.txt, reason : unknow"));
    EXPECT_TRUE(assets.hasFailed("a.txt"));
    EXPECT_EQ(assets.getFailReason("a.txt"), "unknow");
    EXPECT_EQ(assets.getRawText("a.txt"), "kept");
    // A second failure under the same name replaces the stored reason.
    assets.addFail("a.txt", "IOError - 2032:Stream Error");
    EXPECT_EQ(assets.getFailReason("a.txt"), "IOError - 2032:Stream Error");
    assets.removeFail("a.txt");
    // Removing a name that has no failure recorded is harmless.
    assets.removeFail("never failed");
    EXPECT_FALSE(assets.hasFailed("a.txt"));
    EXPECT_EQ(assets.getFailReason("a.txt"), std::nullopt);
}

TEST_F(AssetsTest, CustomLibrariesByClass) {
    const auto cls = tools::container::classKey<fixtures::Custom>();
    auto first = std::make_shared<AssetsLibrary>();
    assets.addCustomLibrary(cls, first);
    // Unlike assets, libraries are not replaced: the second registration for the class is ignored,
    // and the value added next lands in the first.
    assets.addCustomLibrary(cls, std::make_shared<AssetsLibrary>());
    assets.addCustom(cls, "c", AssetValue("value"));
    EXPECT_EQ(assets.getCustomLibrary(cls), first);
    EXPECT_TRUE(first->exists("c"));
    EXPECT_EQ(*assets.getCustom(cls, "c").text(), "value");
    EXPECT_TRUE(assets.exists("c"));
    EXPECT_TRUE(assets.getCustom(tools::container::classKey<fixtures::NotAClip>(), "c").isNone());
}

TEST_F(AssetsTest, AddCustomRegistersALibraryWhenNoneIs) {
    const auto cls = tools::container::classKey<fixtures::Custom>();
    assets.addCustom(cls, "c", AssetValue("value"));
    ASSERT_NE(assets.getCustomLibrary(cls), nullptr);
    EXPECT_TRUE(assets.getCustomLibrary(cls)->exists("c"));
}

TEST_F(AssetsTest, ResetKeepsOrDropsCustomLibraries) {
    const auto cls = tools::container::classKey<fixtures::Custom>();
    assets.addCustom(cls, "c", AssetValue("value"));
    assets.addRawText("t", "text");
    assets.addFail("f");
    assets.reset();
    // The plain reset empties the custom library but leaves the class registered; passing true, as
    // below, removes the registration too.
    ASSERT_NE(assets.getCustomLibrary(cls), nullptr);
    EXPECT_FALSE(assets.getCustomLibrary(cls)->exists("c"));
    EXPECT_FALSE(assets.exists("t"));
    EXPECT_FALSE(assets.hasFailed("f"));
    assets.reset(true);
    EXPECT_EQ(assets.getCustomLibrary(cls), nullptr);
}

TEST_F(AssetsTest, DebugShowAllAssetsListsTheTypeLibrariesOneEntryEach) {
    assets.addRawText("a.txt", "a");
    // The line break inside this name must not split the output: each library gives exactly one
    // entry, with its names joined by commas.
    assets.addRawText("b\nc.txt", "b");
    assets.debugShowAllAssets();
    std::vector<std::string> messages;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.criticality, "info");
        EXPECT_EQ(entry.flag1 + "/" + entry.flag2, "assets/debug");
        messages.push_back(entry.message);
    }
    // Empty libraries still print their heading, and "other" comes last here although its index is
    // 0.
    EXPECT_EQ(messages, (std::vector<std::string>{"====bitmapData====", "====bytes====", "====sound====", "====swf====",
                                                  "====text==== a.txt, b\nc.txt", "====zip====", "====other======"}));
}

TEST_F(AssetsTest, ALibraryWarnsInsteadOfReplacingWithoutErase) {
    AssetsLibrary library;
    library.add("a", AssetValue("first"));
    // The false switches off erasing, so the first value stays and a warning is logged. The
    // store's own add methods replace silently.
    library.add("a", AssetValue("second"), false);
    EXPECT_EQ(*library.get("a").text(), "first");
    EXPECT_TRUE(log.contains("warning",
                             "Asset \"a\" is already register. You can use the erase parameter to force "
                             "erase of previous asset."));
    EXPECT_EQ(library.getAllRegisterAssets(), std::vector<std::string>{"a"});
    EXPECT_EQ(library.getAssetsToString(), "a\n");
}

class EmbeddedSymbols : public AssetsTest {
protected:
    // Runs once for the suite and writes to the process-wide registry, so these names outlive each
    // single test. "ui.Missing" must stay unregistered for the tests that look it up.
    static void SetUpTestSuite() {
        auto& registry = tools::factory::ClassRegistry::global();
        registry.add<fixtures::Banner>("ui.Banner");
        registry.add<fixtures::Broken>("ui.Broken");
        registry.add<fixtures::NotAClip>("ui.NotAClip");
    }
};

TEST_F(EmbeddedSymbols, AreMadeFromTheirRegisteredClass) {
    const auto banner = assets.getMovieClip<fixtures::Clip>("gui.swf", "ui.Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(dynamic_cast<fixtures::Banner*>(banner.get()), nullptr);
}

TEST_F(EmbeddedSymbols, AnUnknownNameIsNullWithoutAWord) {
    EXPECT_EQ(assets.getMovieClip<fixtures::Clip>("gui.swf", "ui.Missing"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EmbeddedSymbols, AFailingOrForeignClassIsNullWithAnError) {
    // A throwing constructor and an unrelated class end the same way here, with null and the same
    // "is not a" wording; the exception's own text does not appear in that message.
    EXPECT_EQ(assets.getMovieClip<fixtures::Clip>("gui.swf", "ui.Broken"), nullptr);
    EXPECT_EQ(assets.getSwfFont<fixtures::Clip>("gui.swf", "ui.NotAClip"), nullptr);
    EXPECT_TRUE(log.contains("error", "The embed element : ui.Broken is not a fixtures.Clip"));
    EXPECT_TRUE(log.contains("error", "The embed element : ui.NotAClip is not a fixtures.Clip"));
    EXPECT_EQ(log.entries().at(0).flag1, "Assets");
}

TEST_F(EmbeddedSymbols, ASymbolLibraryCreatesFromItsDomain) {
    // The library looks names up in the registry it is given. Its error does carry the exception
    // text, and a library built without a registry finds nothing, even for a registered name.
    const SwfData library(&tools::factory::ClassRegistry::global());
    EXPECT_NE(library.getMovieClip<fixtures::Clip>("ui.Banner"), nullptr);
    EXPECT_EQ(library.getMovieClip<fixtures::Clip>("ui.Missing"), nullptr);
    EXPECT_EQ(library.getSound<fixtures::Clip>("ui.Broken"), nullptr);
    EXPECT_TRUE(log.contains("error", "Can't get sound : ui.Broken reason  : no skin"));
    EXPECT_EQ(SwfData().getFont<fixtures::Clip>("ui.Banner"), nullptr);
}

} // namespace
} // namespace quorvent::assets
