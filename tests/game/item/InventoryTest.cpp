#include "game/item/Inventory.h"

#include "game/item/Item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace item {
namespace {

// An inventory with three items and a record of its signals; each entry notes whether the item was
// carried when the listener ran.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        inventory.added.add([this](const std::shared_ptr<const Item>& item) { heard("added", item); });
        inventory.removed.add([this](const std::shared_ptr<const Item>& item) { heard("removed", item); });
    }

    void heard(const std::string& signal, const std::shared_ptr<const Item>& item) {
        events.push_back(signal + " " + item->id + (inventory.has(item) ? " carried" : " not carried"));
    }

    std::vector<std::string> carriedIds() const {
        std::vector<std::string> ids;
        for (const auto& item : inventory.iterator()) {
            ids.push_back(item->id);
        }
        return ids;
    }

    const std::shared_ptr<const Item> a = std::make_shared<const Item>("a", "A", "First", "a.png");
    const std::shared_ptr<const Item> b = std::make_shared<const Item>("b", "B", "Second", "b.png");
    const std::shared_ptr<const Item> c = std::make_shared<const Item>("c", "C", "Third", "c.png");
    Inventory inventory;
    std::vector<std::string> events;
};

TEST_F(InventoryTest, NewInventoryIsEmpty) {
    EXPECT_TRUE(inventory.isEmpty());
    EXPECT_TRUE(inventory.iterator().empty());
    EXPECT_FALSE(inventory.has(a));
}

TEST_F(InventoryTest, KeepsAdditionOrderAndSignalsAfterEachChange) {
    EXPECT_TRUE(inventory.add(a));
    EXPECT_TRUE(inventory.add(b));
    EXPECT_TRUE(inventory.add(c));
    EXPECT_TRUE(inventory.remove(b));
    EXPECT_TRUE(inventory.add(b));

    EXPECT_EQ(carriedIds(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(inventory.isEmpty());
    EXPECT_EQ(events, (std::vector<std::string>{"added a carried", "added b carried", "added c carried",
                                                "removed b not carried", "added b carried"}));
}

TEST_F(InventoryTest, RepeatedAddAndMissingRemoveChangeNothingAndStaySilent) {
    inventory.add(a);
    events.clear();

    EXPECT_FALSE(inventory.add(a));
    EXPECT_FALSE(inventory.remove(b));
    inventory.remove(a);
    EXPECT_FALSE(inventory.remove(a));

    EXPECT_TRUE(inventory.isEmpty());
    EXPECT_EQ(events, (std::vector<std::string>{"removed a not carried"}));
}

TEST_F(InventoryTest, ItemsAreToldApartByIdentityNotByTheirTexts) {
    const auto twin = std::make_shared<const Item>("a", "A", "First", "a.png");
    inventory.add(a);

    EXPECT_FALSE(inventory.has(twin));
    EXPECT_FALSE(inventory.remove(twin));
    EXPECT_TRUE(inventory.add(twin));
    EXPECT_TRUE(inventory.remove(a));
    ASSERT_EQ(inventory.iterator().size(), 1u);
    EXPECT_EQ(inventory.iterator()[0], twin);
}

TEST_F(InventoryTest, RemovingTheCarriedEntryItselfSignalsThatItem) {
    inventory.add(a);
    inventory.add(b);
    events.clear();

    // The argument refers into the inventory's own list.
    EXPECT_TRUE(inventory.remove(inventory.iterator()[0]));

    EXPECT_EQ(carriedIds(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(events, (std::vector<std::string>{"removed a not carried"}));
}

} // namespace
} // namespace item
