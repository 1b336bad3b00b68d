/*
 * Checks a doubly linked list that runs through its items' own previous and next pointers and
 * keeps them in ascending priority. The tests own the items, and the list refers to them. names()
 * follows the forward links and compares the backward ones on the way, so each call verifies both
 * directions. The cases cover adding, changing a priority, changing the list during a walk,
 * emptying it and finding an item by class.
 */
#include "quorvent/tools/container/PrioritizedList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvent::tools::container {
namespace {

struct Item {
    explicit Item(std::string itemName, std::int32_t itemPriority = 0)
        : name(std::move(itemName)), priority(itemPriority) {}
    virtual ~Item() = default;

    std::string name;
    // The links start null and are set by the list. remove leaves those of the removed item as
    // they are, while removeAll resets them.
    Item* previous = nullptr;
    Item* next = nullptr;
    std::int32_t priority;
};

struct Special : Item {
    using Item::Item;
};

// The names from head to tail; fails when the backward links do not mirror the forward ones.
std::vector<std::string> names(const PrioritizedList<Item>& list) {
    std::vector<std::string> forward;
    // Trails one item behind the walk. It is null at the head, whose previous must be null too,
    // and ends as the last item, which must be the tail; for an empty list both are null.
    Item* last = nullptr;
    for (Item* item = list.head(); item != nullptr; item = item->next) {
        EXPECT_EQ(item->previous, last) << "backward link of " << item->name;
        forward.push_back(item->name);
        last = item;
    }
    EXPECT_EQ(list.tail(), last);
    return forward;
}

TEST(PrioritizedListTest, KeepsAscendingPriorityWithTiesInTheOrderAdded) {
    Item first("20 first", 20), ten("10", 10), second("20 second", 20), zero("0", 0);
    PrioritizedList<Item> list;
    EXPECT_TRUE(list.empty());
    for (Item* item : {&first, &ten, &second, &zero}) {
        list.add(*item);
    }
    EXPECT_FALSE(list.empty());
    // Both items with 20 keep their order, although zero, added last, goes to the front.
    EXPECT_EQ(names(list), (std::vector<std::string>{"0", "10", "20 first", "20 second"}));
}

TEST(PrioritizedListTest, ChangingPriorityMovesBeforeOrAfterEquals) {
    // Each case starts from X 10, A 20, B 20, Y 30, Z 40, gives one item a new priority and states
    // the whole order that must result.
    struct Case {
        const char* item;
        std::int32_t priority;
        std::vector<std::string> order;
    };
    // Two cases traced: X raised to 30 passes A and B and stops before Y, which also has 30. Z
    // lowered to 20 passes Y and stops behind B, the last item with 20.
    const std::vector<Case> cases{
        {"X", 30, {"A", "B", "X", "Y", "Z"}}, // toward the tail: before its new equals
        {"Z", 20, {"X", "A", "B", "Z", "Y"}}, // toward the head: after its new equals
        {"Y", 10, {"X", "Y", "A", "B", "Z"}},  {"A", 40, {"X", "B", "Y", "A", "Z"}},
        {"Y", 100, {"X", "A", "B", "Z", "Y"}},                                       // new tail
        {"Z", -5, {"Z", "X", "A", "B", "Y"}},                                        // new head
        {"A", 5, {"A", "X", "B", "Y", "Z"}},   {"B", 25, {"X", "A", "B", "Y", "Z"}}, // successor already higher: stays
        {"A", 15, {"X", "A", "B", "Y", "Z"}},                                        // predecessor already lower: stays
        {"X", 0, {"X", "A", "B", "Y", "Z"}},                                         // head moving toward the head
        {"Z", 50, {"X", "A", "B", "Y", "Z"}},                                        // tail moving toward the tail
        {"B", 20, {"X", "A", "B", "Y", "Z"}},                                        // unchanged
    };
    for (const auto& c : cases) {
        // Map nodes stay in place when more are inserted, so links to earlier items remain valid;
        // a growing vector could move the items and break them. Declared before the list, the
        // items also outlive it.
        std::map<std::string, Item> items;
        PrioritizedList<Item> list;
        for (auto [name, priority] :
             std::vector<std::pair<std::string, std::int32_t>>{{"X", 10}, {"A", 20}, {"B", 20}, {"Y", 30}, {"Z", 40}}) {
            list.add(items.try_emplace(name, name, priority).first->second);
        }
        Item& moved = items.at(c.item);
        // The list has to store the new priority itself, since the test does not write it to the
        // item.
        list.changePriority(moved, c.priority);
        EXPECT_EQ(names(list), c.order) << c.item << " to " << c.priority;
        EXPECT_EQ(moved.priority, c.priority) << c.item;
    }
}

TEST(PrioritizedListTest, RemovedItemsKeepTheirLinksSoAWalkGoesOn) {
    Item a("a", 1), b("b", 2), c("c", 3), d("d", 4);
    PrioritizedList<Item> list;
    for (Item* item : {&a, &b, &c, &d}) {
        list.add(*item);
    }

    std::vector<std::string> walked;
    auto iterator = list.iterator();
    while (iterator.hasNext()) {
        Item* item = iterator.next();
        walked.push_back(item->name);
        // The walk leaves b through b.next, which still points to c after the removal. With d
        // gone, c is the tail and its next is null, so the walk ends there.
        if (item == &b) {
            list.remove(b); // the current one: the walk continues with c
            list.remove(d); // one not reached yet: skipped
        }
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c"}));
    // b still knows its former neighbours, though they are now linked to each other.
    EXPECT_EQ(b.previous, &a);
    EXPECT_EQ(b.next, &c);
}

TEST(PrioritizedListTest, AWalkReachesItemsAddedAfterTheCurrentOne) {
    Item a("a", 10), later("later", 20), earlier("earlier", 0);
    PrioritizedList<Item> list;
    list.add(a);

    std::vector<std::string> walked;
    auto iterator = list.iterator();
    while (iterator.hasNext()) {
        Item* item = iterator.next();
        walked.push_back(item->name);
        if (item == &a) {
            // later (20) goes behind a and must be reached, so the iterator may not settle on a's
            // successor when it returns a. earlier (0) goes in front of a, where the walk has
            // already passed.
            list.add(later);
            list.add(earlier);
        }
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "later"}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"earlier", "a", "later"}));
}

TEST(PrioritizedListTest, RemovingHeadAndTailMovesThem) {
    Item a("a", 1), b("b", 2), c("c", 3);
    PrioritizedList<Item> list;
    for (Item* item : {&a, &b, &c}) {
        list.add(*item);
    }
    // After a and c are gone, b is head and tail at once, so removing it must clear both ends.
    list.remove(a);
    list.remove(c);
    EXPECT_EQ(names(list), (std::vector<std::string>{"b"}));
    list.remove(b);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.tail(), nullptr);
}

TEST(PrioritizedListTest, RemoveAllClearsEveryItemsLinks) {
    Item a("a", 1), b("b", 2), c("c", 3);
    PrioritizedList<Item> list;
    for (Item* item : {&a, &b, &c}) {
        list.add(*item);
    }
    list.removeAll();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.tail(), nullptr);
    for (Item* item : {&a, &b, &c}) {
        EXPECT_EQ(item->previous, nullptr) << item->name;
        EXPECT_EQ(item->next, nullptr) << item->name;
    }
    // An item can be added again after removeAll; a leftover previous link would fail in names().
    list.add(b);
    EXPECT_EQ(names(list), (std::vector<std::string>{"b"}));
}

TEST(PrioritizedListTest, GetFindsTheFirstInstanceOfAClass) {
    Item plain("plain", 0);
    Special first("first", 5), second("second", 10);
    PrioritizedList<Item> list;
    EXPECT_EQ(list.get<Special>(), nullptr);
    // second is added before first, but priority 5 goes ahead of 10, so the lookup returns first:
    // list order decides, not the order of adding. The casts give the braced list a single element
    // type.
    for (Item* item : {static_cast<Item*>(&second), &plain, static_cast<Item*>(&first)}) {
        list.add(*item);
    }
    EXPECT_EQ(list.get<Special>(), &first);
    // Special objects are Items too; plain wins because priority 0 makes it the head.
    EXPECT_EQ(list.get<Item>(), &plain);
}

} // namespace
} // namespace quorvent::tools::container
