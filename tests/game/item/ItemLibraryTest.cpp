#include "game/item/ItemLibrary.h"

#include "game/item/Inventory.h"
#include "game/item/Item.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace item {
namespace {

std::shared_ptr<const Item> makeItem(const std::string& id, const std::string& name) {
    return std::make_shared<const Item>(id, name, "About " + name, "img/" + id + ".png");
}

TEST(ItemLibraryTest, FirstDeclarationOfAnIdentifierStaysForTheRun) {
    testsupport::RecordingLog log;
    ItemLibrary library;
    const auto key = makeItem("key", "Brass key");

    EXPECT_TRUE(library.add(key));
    EXPECT_FALSE(library.add(makeItem("key", "Iron key")));
    EXPECT_FALSE(library.add(makeItem("key", "Silver key")));
    EXPECT_TRUE(library.add(makeItem("map", "Map")));

    EXPECT_EQ(library.get("key"), key);
    EXPECT_EQ(library.get("key")->name, "Brass key");
    ASSERT_EQ(log.entries().size(), 2u);
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.criticality, "warning");
        EXPECT_EQ(entry.message, R"(Item with id "key" already exists, new item is ignored.)");
        EXPECT_EQ(entry.flag1, "item");
        EXPECT_EQ(entry.flag2, "");
    }
}

TEST(ItemLibraryTest, FindsOnlyRegisteredIdentifiersAndListsEachOnce) {
    testsupport::RecordingLog log;
    ItemLibrary library;
    EXPECT_TRUE(library.getIds().empty());
    EXPECT_TRUE(library.iterator().empty());
    const auto key = makeItem("key", "Brass key");
    const auto map = makeItem("map", "Map");
    library.add(key);
    library.add(map);
    library.add(makeItem("key", "Iron key"));

    EXPECT_TRUE(library.exists("map"));
    EXPECT_FALSE(library.exists("Map"));
    EXPECT_FALSE(library.exists(""));
    EXPECT_EQ(library.get("lamp"), nullptr);

    std::vector<std::string> ids = library.getIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"key", "map"}));
    std::vector<std::shared_ptr<const Item>> items = library.iterator();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    EXPECT_EQ(items, (std::vector<std::shared_ptr<const Item>>{key, map}));
}

TEST(ItemLibraryTest, ItemWithoutImageAddressIsUsableEverywhere) {
    testsupport::RecordingLog log;
    ItemLibrary library;
    Inventory inventory;
    const auto note = std::make_shared<const Item>("note", "Note", "A folded note", std::nullopt);

    EXPECT_EQ(note->imageUrl, std::nullopt);
    EXPECT_TRUE(library.add(note));
    EXPECT_TRUE(inventory.add(library.get("note")));
    EXPECT_TRUE(inventory.has(note));
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace item
