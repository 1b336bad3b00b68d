#include "quorvent/assets/storage/loader/BitmapStorageLoader.h"
#include "quorvent/assets/storage/loader/BytesStorageLoader.h"
#include "quorvent/assets/storage/loader/SoundStorageLoader.h"
#include "quorvent/assets/storage/loader/StorageLoaderProvider.h"
#include "quorvent/assets/storage/loader/SwfDataStorageLoader.h"
#include "quorvent/assets/storage/loader/TextStorageLoader.h"
#include "quorvent/assets/storage/loader/ZipDataStorageLoader.h"

#include "platform/MainLoop.h"
#include "platform/PermissionStatus.h"
#include "platform/StoragePermission.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "support/ScopedAudioDriver.h"
#include "support/TempHome.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace quorvent::assets::storage::loader {
namespace {

using platform::amf::Amf3Value;
using platform::display::BitmapData;
using platform::utils::ByteArray;
using Bytes = std::vector<std::uint8_t>;

// What one storage loader raised.
struct Outcome {
    explicit Outcome(IStorageLoader& loader) {
        loader.storeCompleted.add([this](const AssetValue& value) { stored.push_back(value); });
        loader.loadCompleted.add([this](const AssetValue& value) { loaded.push_back(value); });
        loader.error.add([this](const std::string& message) { errors.push_back(message); });
    }

    std::vector<AssetValue> stored;
    std::vector<AssetValue> loaded;
    std::vector<std::string> errors;
};

std::shared_ptr<BitmapData> bitmap() {
    auto image = BitmapData::create(2, 2, true, 0u);
    image->setPixel32(1, 0, 0x80FF0000u);
    return image;
}

std::shared_ptr<ByteArray> bytesOf(const Bytes& bytes) {
    return std::make_shared<ByteArray>(bytes.begin(), bytes.end());
}

// One kind of asset: its loader, an asset of it, something of another kind, and how to tell that two assets
// of it hold the same thing.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<IStorageLoader>()> make;
    std::function<AssetValue()> asset;
    std::function<bool(const AssetValue&, const AssetValue&)> same;
    std::string alreadyStored;
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

const Kind kinds[] = {
    {"Bitmap", [] { return std::make_shared<BitmapStorageLoader>(); }, [] { return AssetValue(bitmap()); },
     [](const AssetValue& a, const AssetValue& b) {
         return b.as<BitmapData>() && b.as<BitmapData>()->getPixel32(1, 0) == a.as<BitmapData>()->getPixel32(1, 0);
     },
     ", image data already exist in storage (set erase to true if you want erase it"},
    {"Bytes", [] { return std::make_shared<BytesStorageLoader>(); },
     [] {
         return AssetValue(bytesOf({0, 1, 2}));
     },
     [](const AssetValue& a, const AssetValue& b) {
         return b.as<ByteArray>() && *b.as<ByteArray>() == *a.as<ByteArray>();
     },
     ", byte data already exist in storage"},
    {"Sound", [] { return std::make_shared<SoundStorageLoader>(); },
     [] { return AssetValue(std::make_shared<SoundData>(bytesOf(testsupport::toneMp3()))); },
     [](const AssetValue& a, const AssetValue& b) {
         return b.as<SoundData>() && b.as<SoundData>()->sound && *b.as<SoundData>()->bytes == *a.as<SoundData>()->bytes;
     },
     ", sound data already exist in storage (set erase to true if you want erase it"},
    {"Text", [] { return std::make_shared<TextStorageLoader>(); }, [] { return AssetValue("Id;fr\r\nhello;bonjour"); },
     [](const AssetValue& a, const AssetValue& b) { return b.isText() && *b.text() == *a.text(); },
     ", text data already exist in storage (set storage to true if you want erase it"},
    {"Zip", [] { return std::make_shared<ZipDataStorageLoader>(); },
     [] {
         auto bytes = testsupport::ZipBuilder().file("descriptor.xml", "<model/>").bytes();
         return AssetValue(std::make_shared<ZipData>(std::make_shared<const ByteArray>(bytes.begin(), bytes.end())));
     },
     [](const AssetValue&, const AssetValue& b) {
         return b.as<ZipData>() && b.as<ZipData>()->fileExists("descriptor.xml");
     },
     ", zip data already exist in storage (set erase to true if you want erase it"},
};

class StorageLoaderKind : public ::testing::TestWithParam<Kind> {
protected:
    ~StorageLoaderKind() override { platform::StoragePermission::setStatus(platform::PermissionStatus::granted); }

    void frame() { platform::MainLoop::instance().runFrame(); }

    testsupport::TempHome home;
    testsupport::ScopedAudioDriver driver{"dummy"};
    impl::MobileProtocol protocol;
};

TEST_P(StorageLoaderKind, StoresAndReadsBackTheSameKindOfAssetBetweenFrames) {
    auto loader = GetParam().make();
    Outcome outcome(*loader);
    const AssetValue asset = GetParam().asset();
    loader->storeData(protocol, "res/item", asset);
    ASSERT_EQ(outcome.stored.size(), 1u) << (outcome.errors.empty() ? "" : outcome.errors[0]);
    EXPECT_TRUE(outcome.stored[0].same(asset));
    EXPECT_TRUE(protocol.isStored("res/item"));

    loader->loadData(protocol, "res/item");
    EXPECT_TRUE(outcome.loaded.empty()) << "nothing is raised inside loadData";
    frame();
    ASSERT_EQ(outcome.loaded.size(), 1u) << (outcome.errors.empty() ? "" : outcome.errors[0]);
    EXPECT_TRUE(GetParam().same(asset, outcome.loaded[0]));
    EXPECT_TRUE(outcome.errors.empty());
}

TEST_P(StorageLoaderKind, KeepsACachedCopyUnlessToldToEraseIt) {
    auto loader = GetParam().make();
    Outcome outcome(*loader);
    protocol.store("res/item", Amf3Value(std::string("older")));
    loader->storeData(protocol, "res/item", GetParam().asset());
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"Can't store res/item" + GetParam().alreadyStored});
    EXPECT_TRUE(outcome.stored.empty());
    EXPECT_EQ(protocol.getStored("res/item"), Amf3Value(std::string("older")));

    loader->storeData(protocol, "res/item", GetParam().asset(), true);
    EXPECT_EQ(outcome.stored.size(), 1u);
    EXPECT_NE(protocol.getStored("res/item"), Amf3Value(std::string("older")));
}

TEST_P(StorageLoaderKind, RefusesAnAssetOfAnotherKind) {
    auto loader = GetParam().make();
    Outcome outcome(*loader);
    const AssetValue other = std::string(GetParam().name) == "Text" ? AssetValue(bytesOf({1})) : AssetValue("text");
    loader->storeData(protocol, "res/item", other);
    loader->storeData(protocol, "res/item", nullptr);
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"Wrong data to store", "Wrong data to store"}));
    EXPECT_FALSE(protocol.isStored("res/item"));
}

TEST_P(StorageLoaderKind, AStoreThatCannotBeWrittenIsAnError) {
    auto loader = GetParam().make();
    Outcome outcome(*loader);
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    loader->storeData(protocol, "res/item", GetParam().asset());
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"Can't store res/item, reason : the file could not be written"});
    EXPECT_TRUE(outcome.stored.empty());
}

TEST_P(StorageLoaderKind, AMissingOrDamagedEntryIsAnErrorNotANullAsset) {
    auto loader = GetParam().make();
    Outcome outcome(*loader);
    loader->loadData(protocol, "res/missing");
    frame();
    // A value of another kind, or bytes of nothing this loader can rebuild (bytes take anything).
    const bool takesAnything = std::string(GetParam().name) == "Bytes";
    protocol.store("res/damaged",
                   std::string(GetParam().name) == "Text" ? Amf3Value(Bytes{1, 2}) : Amf3Value(Bytes{'x'}));
    loader->loadData(protocol, "res/damaged");
    frame();
    EXPECT_TRUE(outcome.loaded.size() == (takesAnything ? 1u : 0u));
    ASSERT_EQ(outcome.errors.size(), takesAnything ? 1u : 2u);
    for (const std::string& message : outcome.errors) {
        EXPECT_TRUE(message.rfind("Can't load ", 0) == 0) << message;
    }
    EXPECT_NE(outcome.errors[0].find("res/missing"), std::string::npos) << outcome.errors[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, StorageLoaderKind, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

class StorageLoaderTest : public ::testing::Test {
protected:
    void frame() { platform::MainLoop::instance().runFrame(); }

    testsupport::TempHome home;
    impl::MobileProtocol protocol;
};

TEST_F(StorageLoaderTest, TheBytesLoaderGivesACachedTextUnchanged) {
    protocol.store("res/data", Amf3Value(std::string("as text")));
    BytesStorageLoader loader;
    Outcome outcome(loader);
    loader.loadData(protocol, "res/data");
    frame();
    ASSERT_EQ(outcome.loaded.size(), 1u);
    ASSERT_TRUE(outcome.loaded[0].isText());
    EXPECT_EQ(*outcome.loaded[0].text(), "as text");
}

TEST_F(StorageLoaderTest, TheSoundLoaderNamesTheSoundItCannotRead) {
    testsupport::ScopedAudioDriver driver("dummy");
    protocol.store("a.mp3", Amf3Value(Bytes{1, 2, 3}));
    SoundStorageLoader loader;
    Outcome outcome(loader);
    loader.loadData(protocol, "a.mp3");
    frame();
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].rfind("Can't load this sound correctly : a.mp3 because : ", 0), 0u)
        << outcome.errors[0];
}

TEST_F(StorageLoaderTest, CompiledLibrariesAreNeitherStoredNorRead) {
    SwfDataStorageLoader loader;
    Outcome outcome(loader);
    loader.storeData(protocol, "gui.swf", AssetValue(std::make_shared<SwfData>()));
    protocol.store("gui.swf", Amf3Value(Bytes{'F', 'W', 'S'}));
    loader.loadData(protocol, "gui.swf");
    frame();
    ASSERT_EQ(outcome.errors.size(), 2u);
    EXPECT_EQ(outcome.errors[0],
              "Can't store gui.swf, reason : compiled symbol libraries are not supported on this platform");
    EXPECT_NE(outcome.errors[1].find("not supported on this platform"), std::string::npos);
    EXPECT_TRUE(outcome.stored.empty() && outcome.loaded.empty());
}

TEST_F(StorageLoaderTest, ALoaderDroppedBeforeTheGapRaisesNothing) {
    protocol.store("a.txt", Amf3Value(std::string("a")));
    int raised = 0;
    {
        TextStorageLoader loader;
        loader.loadCompleted.add([&raised](const AssetValue&) { ++raised; });
        loader.loadData(protocol, "a.txt");
    }
    frame();
    EXPECT_EQ(raised, 0);
}

struct Choice {
    const char* path;
    const std::type_info& loaderClass;
};

TEST(StorageLoaderProvider, ChoosesByTypeAndLowerCasedExtension) {
    const Choice choices[] = {{"a/b.PNG", typeid(BitmapStorageLoader)}, {"s.mp3", typeid(SoundStorageLoader)},
                              {"g.swf", typeid(SwfDataStorageLoader)},  {"t.csv", typeid(TextStorageLoader)},
                              {"m.zip", typeid(ZipDataStorageLoader)},  {"noextension", typeid(BytesStorageLoader)},
                              {"a.wav", typeid(BytesStorageLoader)}};
    for (const Choice& choice : choices) {
        auto loader = StorageLoaderProvider::get(choice.path);
        const IStorageLoader& chosen = *loader;
        EXPECT_EQ(typeid(chosen), choice.loaderClass) << choice.path;
    }
    auto bytes = StorageLoaderProvider::getFromType(AssetsType::bytes);
    const IStorageLoader& bytesLoader = *bytes;
    EXPECT_EQ(typeid(bytesLoader), typeid(BytesStorageLoader));
    EXPECT_NE(StorageLoaderProvider::getFromType(AssetsType::other),
              StorageLoaderProvider::getFromType(AssetsType::other));
}

} // namespace
} // namespace quorvent::assets::storage::loader
