#include "quorvent/core/EntityNames.h"

#include "quorvent/core/entity/Entity.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quorvent::core {
namespace {

using entity::Entity;
using NameModel = std::map<std::string, std::shared_ptr<Entity>>;

// Renames a registered entity in the table and in the ordered map it is checked against.
void renameInBoth(EntityNames& names, NameModel& expected, const std::shared_ptr<Entity>& entity,
                  const std::string& renamed) {
    const std::size_t previousHash = entity->nameHash();
    expected.erase(entity->name());
    entity->set_name(renamed);
    names.rename(*entity, previousHash);
    expected.emplace(renamed, entity);
}

TEST(EntityNamesTest, ATakenNameIsRefusedAndTheFirstHolderStays) {
    EntityNames names;
    auto hero = std::make_shared<Entity>("hero");
    auto other = std::make_shared<Entity>("hero");
    EXPECT_TRUE(names.add(hero));
    EXPECT_FALSE(names.add(other));
    EXPECT_EQ(names.size(), 1u);
    ASSERT_NE(names.find("hero"), nullptr);
    EXPECT_EQ(*names.find("hero"), hero);
    EXPECT_EQ(names.remove(*other), nullptr);
    EXPECT_EQ(names.find("her"), nullptr);
    EXPECT_EQ(names.find("Hero"), nullptr);
}

TEST(EntityNamesTest, HoldsTheEngineShareUntilTheEntityIsTakenOut) {
    EntityNames names;
    std::weak_ptr<Entity> watched;
    {
        auto hero = std::make_shared<Entity>("hero");
        watched = hero;
        names.add(hero);
    }
    ASSERT_FALSE(watched.expired());
    auto share = names.remove(*watched.lock());
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(names.find("hero"), nullptr);
    share.reset();
    EXPECT_TRUE(watched.expired());
}

// An entity renamed outside the table is found by its previous name's hash and its own address; a
// stranger under that hash or another entity of the same name is not it.
TEST(EntityNamesTest, ARenamedEntityIsFoundOnlyUnderItsNewName) {
    EntityNames names;
    auto hero = std::make_shared<Entity>("hero");
    auto twin = std::make_shared<Entity>("hero");
    names.add(hero);
    const std::size_t previousHash = hero->nameHash();
    hero->set_name("knight");
    EXPECT_TRUE(names.holds(*hero, previousHash));
    EXPECT_FALSE(names.holds(*twin, previousHash));
    EXPECT_EQ(names.remove(*hero), nullptr);

    names.rename(*hero, previousHash);
    EXPECT_FALSE(names.holds(*hero, previousHash));
    EXPECT_EQ(names.find("hero"), nullptr);
    ASSERT_NE(names.find("knight"), nullptr);
    EXPECT_EQ(*names.find("knight"), hero);
    EXPECT_TRUE(names.add(twin));
    EXPECT_EQ(names.size(), 2u);
    names.rename(*hero, previousHash);
    EXPECT_EQ(*names.find("knight"), hero);
    EXPECT_EQ(*names.find("hero"), twin);
}

// Additions, removals and renamings mixed at random, checked after every step against an ordered map:
// the index grows, holes among the entries are closed and removals close gaps in the probe runs.
TEST(EntityNamesTest, EveryNameStaysFoundThroughMixedChanges) {
    for (const std::size_t entities : {std::size_t{40}, std::size_t{700}}) {
        EntityNames names;
        NameModel expected;
        std::vector<std::shared_ptr<Entity>> everyone;
        for (std::size_t at = 0; at < entities; ++at) {
            everyone.push_back(std::make_shared<Entity>("e" + std::to_string(at)));
        }
        std::mt19937 draw(7);
        for (int step = 0; step < 6000; ++step) {
            const auto& entity = everyone[draw() % entities];
            const bool in = expected.contains(entity->name()) && expected.at(entity->name()) == entity;
            const unsigned what = draw() % 3;
            if (!in && what != 2) {
                ASSERT_EQ(names.add(entity), !expected.contains(entity->name()));
                expected.try_emplace(entity->name(), entity);
            } else if (in && what == 0) {
                ASSERT_EQ(names.remove(*entity), entity);
                expected.erase(entity->name());
            } else if (in) {
                renameInBoth(names, expected, entity, "r" + std::to_string(step));
            }
            ASSERT_EQ(names.size(), expected.size()) << "step " << step;
            if (step % 50 == 0 || entities < 100) {
                for (const auto& [name, holder] : expected) {
                    const auto* found = names.find(name);
                    ASSERT_TRUE(found != nullptr && *found == holder) << name << " at step " << step;
                }
                for (const auto& other : everyone) {
                    EXPECT_EQ(names.holds(*other, other->nameHash()),
                              expected.contains(other->name()) && expected.at(other->name()) == other);
                }
            }
        }
    }
}

// An entity keeps where it stands in the table that holds it: after leaving one table for another, or
// after its entry was taken by another entity, the old place must not read as its own.
TEST(EntityNamesTest, AnEntityIsKnownOnlyWhereItIsRegisteredNow) {
    EntityNames first;
    EntityNames second;
    auto hero = std::make_shared<Entity>("hero");
    auto guard = std::make_shared<Entity>("guard");
    first.add(hero);
    EXPECT_EQ(first.remove(*hero), hero);
    first.add(guard);
    second.add(hero);
    EXPECT_FALSE(first.holds(*hero, hero->nameHash()));
    EXPECT_EQ(first.remove(*hero), nullptr);
    EXPECT_TRUE(second.holds(*hero, hero->nameHash()));
    EXPECT_EQ(*first.find("guard"), guard);
    EXPECT_EQ(second.remove(*hero), hero);
    EXPECT_EQ(first.remove(*guard), guard);
}

// Rounds of the same crowd coming and going, part of it staying each time, as entities churn: slots
// given up are taken again or rebuilt away, and every name stays found, absent ones included.
TEST(EntityNamesTest, NamesStayFoundThroughRoundsOfArrivalsAndDepartures) {
    for (const std::size_t staying : {std::size_t{0}, std::size_t{5}, std::size_t{300}}) {
        EntityNames names;
        std::vector<std::shared_ptr<Entity>> crowd;
        for (std::size_t at = 0; at < 400; ++at) {
            crowd.push_back(std::make_shared<Entity>("c" + std::to_string(at)));
        }
        for (int round = 0; round < 20; ++round) {
            for (std::size_t at = round == 0 ? 0 : staying; at < crowd.size(); ++at) {
                ASSERT_TRUE(names.add(crowd[at])) << "round " << round;
            }
            ASSERT_EQ(names.size(), crowd.size());
            for (const auto& entity : crowd) {
                ASSERT_TRUE(names.contains(entity->name()));
            }
            EXPECT_FALSE(names.contains("c400"));
            // Every other one leaves first, so that those still there stand behind given-up slots.
            for (const std::size_t parity : {std::size_t{1}, std::size_t{0}}) {
                for (std::size_t at = staying; at < crowd.size(); ++at) {
                    if (at % 2 == parity) {
                        ASSERT_EQ(names.remove(*crowd[at]), crowd[at]) << "round " << round;
                    }
                }
                for (std::size_t at = 0; at < crowd.size(); ++at) {
                    const bool left = at >= staying && at % 2 >= parity;
                    ASSERT_EQ(names.contains(crowd[at]->name()), !left) << "round " << round << " at " << at;
                }
            }
            ASSERT_EQ(names.size(), staying);
        }
    }
}

// Entities under generated names beside names of that form set by hand (some the same as a generated one)
// and other names, added, removed, renamed and named again at random, checked against an ordered map after
// every step: a generated name is found and refused to another whether or not a search met it since it was
// added. Each round ends with the table emptied, after which generated names skip the index again.
TEST(EntityNamesTest, GeneratedNamesAreFoundAndTakenBesideTheSameNamesSetByHand) {
    const int first = std::stoi(Entity().name().substr(6)) + 1;
    std::vector<std::shared_ptr<Entity>> everyone;
    for (int at = 0; at < 60; ++at) {
        everyone.push_back(std::make_shared<Entity>());
    }
    for (int at = 0; at < 4; ++at) {
        everyone.push_back(std::make_shared<Entity>("entity" + std::to_string(first + at * 7)));
    }
    for (int at = 0; at < 20; ++at) {
        everyone.push_back(std::make_shared<Entity>("t" + std::to_string(at)));
    }
    EntityNames names;
    NameModel expected;
    std::mt19937 draw(11);
    for (int step = 0; step < 8000; ++step) {
        const auto& entity = everyone[draw() % everyone.size()];
        const bool in = expected.contains(entity->name()) && expected.at(entity->name()) == entity;
        const unsigned what = draw() % 8;
        if (!in && what >= 6) {
            entity->init();
        } else if (!in) {
            ASSERT_EQ(names.add(entity), !expected.contains(entity->name())) << entity->name() << " at step " << step;
            expected.try_emplace(entity->name(), entity);
        } else if (what <= 4) {
            ASSERT_EQ(names.remove(*entity), entity) << entity->name() << " at step " << step;
            expected.erase(entity->name());
        } else {
            const std::string byHand = "entity" + std::to_string(first + static_cast<int>(draw() % 240));
            const std::string renamed = what == 5 || expected.contains(byHand) ? "r" + std::to_string(step) : byHand;
            renameInBoth(names, expected, entity, renamed);
        }
        ASSERT_EQ(names.size(), expected.size()) << "step " << step;
        for (const auto& [name, holder] : expected) {
            const auto* found = names.find(name);
            ASSERT_TRUE(found != nullptr && *found == holder) << name << " at step " << step;
        }
        for (int at = 0; at < 240; at += 5) {
            const std::string name = "entity" + std::to_string(first + at);
            ASSERT_EQ(names.contains(name), expected.contains(name)) << name << " at step " << step;
        }
        if (step % 100 == 99) {
            for (const auto& [name, holder] : expected) {
                ASSERT_EQ(names.remove(*holder), holder) << name << " at step " << step;
            }
            expected.clear();
            ASSERT_TRUE(names.empty());
        }
    }
}

} // namespace
} // namespace quorvent::core
