/*
 * Checks a doubly linked list whose previous and next links live in the entities themselves. The
 * fixture links three entities before each test. The tests then walk from head to tail, unlink an
 * entity at rest or in the middle of a walk, and compare the names left.
 */
#include "quorvent/core/entity/EntityList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvent::core::entity {
namespace {

class EntityListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& entity : entities) {
            list.add(entity);
        }
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (Entity* entity = list.head(); entity != nullptr; entity = entity->next) {
            result.push_back(entity->name());
            // Next must be null on the tail and nowhere else, so a stale tail or a chain cut short
            // fails here.
            EXPECT_EQ(entity->next == nullptr, entity == list.tail());
        }
        return result;
    }

    // Declared before the list, so the list is destroyed first, while the entities it points to
    // still exist.
    std::array<Entity, 3> entities{Entity("a"), Entity("b"), Entity("c")};
    EntityList list;
};

TEST_F(EntityListTest, AddsAtTheTail) {
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(entities[0].previous, nullptr);
    EXPECT_EQ(entities[2].previous, &entities[1]);
}

TEST_F(EntityListTest, RemovingAnyEntityRelinksItsNeighboursAndLeavesItsOwnLinks) {
    struct Case {
        std::size_t removed;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{0, {"b", "c"}}, Case{1, {"a", "c"}}, Case{2, {"a", "b"}}}) {
        // Each case links the same three entities again, so add has to overwrite the links left in
        // them by the case before.
        EntityList fresh;
        for (auto& entity : entities) {
            fresh.add(entity);
        }
        Entity& removed = entities[c.removed];
        Entity* before = removed.previous;
        Entity* after = removed.next;
        fresh.remove(removed);
        std::vector<std::string> left;
        for (Entity* entity = fresh.head(); entity != nullptr; entity = entity->next) {
            left.push_back(entity->name());
        }
        EXPECT_EQ(left, c.left) << c.removed;
        // The removed entity still points at its old neighbours, for b at a and c, so a loop
        // standing on it can step on.
        EXPECT_EQ(removed.previous, before);
        EXPECT_EQ(removed.next, after);
    }
}

TEST_F(EntityListTest, AWalkGoesOnPastTheEntityRemovedUnderIt) {
    auto walk = list.iterator();
    std::vector<std::string> seen;
    while (walk.hasNext()) {
        Entity* entity = walk.next();
        seen.push_back(entity->name());
        // b is unlinked after next() has handed it out, and the walk must still reach c.
        if (entity == &entities[1]) {
            list.remove(*entity);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(EntityListTest, RemoveAllClearsEveryLink) {
    list.removeAll();
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    // Unlike remove, removeAll leaves no old links in the entities.
    for (const auto& entity : entities) {
        EXPECT_EQ(entity.previous, nullptr);
        EXPECT_EQ(entity.next, nullptr);
    }
}

} // namespace
} // namespace quorvent::core::entity
