#include "quorvent/core/Engine.h"

#include "support/EcsFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::core {
namespace {

using entity::Entity;
using testsupport::ecs::Depth;
using testsupport::ecs::DepthNode;
using testsupport::ecs::MoveNode;
using testsupport::ecs::Position;
using testsupport::ecs::RecordingSystem;
using testsupport::ecs::Velocity;
using tools::container::ClassKey;

std::shared_ptr<Entity> mover(const std::string& name) {
    auto entity = std::make_shared<Entity>(name);
    entity->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
    return entity;
}

template <class NodeT>
std::vector<std::string> namesIn(const node::NodeList<NodeT>& list) {
    std::vector<std::string> names;
    for (NodeT* node = list.head(); node != nullptr; node = node->next) {
        names.push_back(node->entity->name());
    }
    return names;
}

std::vector<std::string> namesIn(const entity::EntityList& list) {
    std::vector<std::string> names;
    for (Entity* entity = list.head(); entity != nullptr; entity = entity->next) {
        names.push_back(entity->name());
    }
    return names;
}

std::vector<std::string> runOrder(const Engine& engine) {
    std::vector<std::string> names;
    for (auto* system = engine.systems().head(); system != nullptr; system = system->next) {
        names.push_back(static_cast<RecordingSystem*>(system)->name);
    }
    return names;
}

class EngineTest : public ::testing::Test {
protected:
    testsupport::RecordingLog log;
    Engine engine;
    std::vector<std::string> trace;
};

using EngineEntityTest = EngineTest;

TEST_F(EngineEntityTest, AnAddedEntityGetsItsNodesBeforeEntityAdded) {
    auto& moves = engine.getNodeList<MoveNode>();
    moves.nodeAdded.add([&](MoveNode* node) { trace.push_back("node " + node->entity->name()); });
    engine.entityAdded.add([&](const std::shared_ptr<Entity>& entity) { trace.push_back("entity " + entity->name()); });

    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    EXPECT_EQ(trace, (std::vector<std::string>{"node a", "entity a", "node b", "entity b"}));
    EXPECT_EQ(engine.getEntityQuantity(), 2);
    EXPECT_EQ(namesIn(engine.entities()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine.getEntitiesName().size(), 2u);
}

// The engine hears an entity's changes where a listener added when the entity joined would: after the
// entity's listeners added since, before those added earlier.
TEST_F(EngineEntityTest, EntityListenersAddedBeforeJoiningHearChangesAfterTheEngineLaterOnesBefore) {
    auto& moves = engine.getNodeList<MoveNode>();
    auto entity = std::make_shared<Entity>("a");
    entity->add(std::make_shared<Position>());
    const auto listener = [&](const char* when) {
        return
            [&, when](Entity*, ClassKey) { trace.push_back(std::string(when) + (moves.empty() ? " alone" : " node")); };
    };
    entity->componentAdded.add(listener("earlier"));
    engine.addEntity(entity);
    entity->componentAdded.add(listener("later"));
    entity->add(std::make_shared<Velocity>());
    EXPECT_EQ(trace, (std::vector<std::string>{"later alone", "earlier node"}));

    trace.clear();
    auto joinedFirst = std::make_shared<Entity>("b");
    joinedFirst->add(std::make_shared<Position>());
    engine.addEntity(joinedFirst);
    joinedFirst->componentAdded.add(listener("later"));
    EXPECT_EQ(joinedFirst->componentAdded.numListeners(), 2);
    joinedFirst->add(std::make_shared<Velocity>());
    EXPECT_EQ(trace, (std::vector<std::string>{"later node"}));
    EXPECT_EQ(namesIn(moves), (std::vector<std::string>{"a", "b"}));
    engine.removeEntity(joinedFirst);
    EXPECT_EQ(joinedFirst->componentAdded.numListeners(), 1);
}

TEST_F(EngineEntityTest, ATakenNameGetsTheFirstFreeNumberAndAnInfoLine) {
    engine.addEntity(std::make_shared<Entity>("hero"));
    auto second = std::make_shared<Entity>("hero");
    second->nameChanged.add([&](Entity* entity, const std::string& previous) {
        trace.push_back(previous + " -> " + entity->name() + (entity->engine() == nullptr ? " outside" : " inside"));
    });
    engine.addEntity(second);
    auto third = std::make_shared<Entity>("hero");
    engine.addEntity(third);

    EXPECT_EQ(second->name(), "hero1");
    EXPECT_EQ(third->name(), "hero2");
    EXPECT_EQ(engine.getEntity("hero1"), second);
    EXPECT_EQ(trace, std::vector<std::string>{"hero -> hero1 outside"});
    EXPECT_TRUE(
        log.contains("info", "The entity name \"hero\" is already used by another entity, name changed to \"hero1\"."));
    EXPECT_TRUE(
        log.contains("info", "The entity name \"hero\" is already used by another entity, name changed to \"hero2\"."));
    EXPECT_EQ(log.entries().front().flag1, "engine");
    EXPECT_EQ(log.entries().front().className, "quorvent.core.Engine");
}

TEST_F(EngineEntityTest, FindNewNameTakesTheSmallestFreeNumber) {
    for (const char* name : {"tree", "tree1", "tree2", "tree4"}) {
        engine.addEntity(std::make_shared<Entity>(name));
    }
    EXPECT_EQ(engine.findNewName("tree"), "tree3");
    EXPECT_EQ(engine.findNewName("rock"), "rock1");
}

TEST_F(EngineEntityTest, NamesGivenUpAreGivenAgainSmallestFirst) {
    std::vector<std::shared_ptr<Entity>> trees;
    for (int i = 0; i < 5; ++i) {
        trees.push_back(std::make_shared<Entity>("tree"));
        engine.addEntity(trees.back());
    }
    EXPECT_EQ(trees[4]->name(), "tree4");
    engine.removeEntity(trees[3]);
    engine.removeEntity(trees[1]);
    trees[2]->set_name("rock");
    engine.addEntity(std::make_shared<Entity>("tree6"));
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {{"tree", "tree1"}, {"tree", "tree2"},   {"tree", "tree3"}, {"tree", "tree5"},
                 {"tree", "tree7"}, {"tree1", "tree11"}, {"tree", "tree8"}};
    for (const auto& c : cases) {
        auto added = std::make_shared<Entity>(c.given);
        engine.addEntity(added);
        EXPECT_EQ(added->name(), c.expected) << c.given;
    }
    engine.removeEntity(engine.getEntity("tree11"));
    EXPECT_EQ(engine.findNewName("tree1"), "tree11");
    EXPECT_EQ(engine.findNewName("tree"), "tree9");
}

TEST_F(EngineEntityTest, ARenamedEntityIsFoundUnderItsNewName) {
    auto hero = std::make_shared<Entity>("hero");
    engine.addEntity(hero);
    hero->set_name("knight");
    EXPECT_EQ(engine.getEntity("knight"), hero);
    EXPECT_EQ(engine.getEntity("hero"), nullptr);
    EXPECT_EQ(engine.getEntitiesName().size(), 1u);
}

// A listener that hears the renaming before the engine does and takes the entity out leaves no name of it
// behind: the engine drops its share, and both names are free for others.
TEST_F(EngineEntityTest, AnEntityTakenOutBeforeTheEngineHearsItsRenamingLeavesNoNameBehind) {
    std::weak_ptr<Entity> watched;
    {
        auto hero = std::make_shared<Entity>("hero");
        watched = hero;
        engine.addEntity(hero);
        // Added after joining: runs before the engine's listener.
        hero->nameChanged.add(
            [&](Entity* entity, const std::string&) { engine.removeEntity(entity->shared_from_this()); });
        hero->set_name("knight");
        EXPECT_EQ(hero->name(), "knight");
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(engine.getEntity("hero"), nullptr);
    EXPECT_EQ(engine.getEntity("knight"), nullptr);
    EXPECT_TRUE(engine.getEntitiesName().empty());

    for (const std::string name : {"hero", "knight"}) {
        auto newcomer = std::make_shared<Entity>(name);
        engine.addEntity(newcomer);
        EXPECT_EQ(newcomer->name(), name);
        EXPECT_EQ(engine.getEntity(name), newcomer);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EngineEntityTest, RenamedToATakenNameItEndsUnderThatNameWithTheFirstFreeNumber) {
    auto taken = std::make_shared<Entity>("guard");
    auto hero = std::make_shared<Entity>("hero");
    engine.addEntity(taken);
    engine.addEntity(hero);
    hero->nameChanged.add(
        [&](Entity* entity, const std::string& previous) { trace.push_back(previous + " -> " + entity->name()); });

    hero->set_name("guard");
    EXPECT_EQ(hero->name(), "guard1");
    EXPECT_EQ(engine.getEntity("guard1"), hero);
    EXPECT_EQ(engine.getEntity("guard"), taken);
    EXPECT_EQ(engine.getEntity("hero"), nullptr);
    EXPECT_EQ(engine.getEntitiesName().size(), 2u);
    EXPECT_EQ(trace, (std::vector<std::string>{"hero -> guard", "guard -> guard1"}));
    EXPECT_TRUE(log.entries().empty());
}

// The number the next generated name will carry, read from an entity made for it.
int nextGeneratedNumber() {
    const Entity probe;
    return std::stoi(probe.name().substr(6)) + 1;
}

// A generated name and the same text set by hand are one name, whichever joins first: the later one is
// renamed and a lookup finds the first, a generated one before anyone read its name.
TEST_F(EngineEntityTest, AGeneratedNameAndTheSameNameSetByHandClash) {
    for (const bool generatedFirst : {true, false}) {
        Engine names;
        const std::string name = "entity" + std::to_string(nextGeneratedNumber());
        auto generated = std::make_shared<Entity>();
        auto byHand = std::make_shared<Entity>(name);
        const auto& first = generatedFirst ? generated : byHand;
        const auto& second = generatedFirst ? byHand : generated;
        names.addEntity(first);
        EXPECT_EQ(names.getEntity(name), first) << generatedFirst;
        names.addEntity(second);
        EXPECT_EQ(second->name(), name + "1") << generatedFirst;
        EXPECT_EQ(first->name(), name) << generatedFirst;
        EXPECT_EQ(names.getEntity(name), first) << generatedFirst;
        EXPECT_EQ(names.getEntity(name + "1"), second) << generatedFirst;
        EXPECT_TRUE(log.contains(
            "info",
            "The entity name \"" + name + "\" is already used by another entity, name changed to \"" + name + "1\"."));
    }
}

// Texts the counter never writes are names of their own beside a generated one: no clash, each found.
TEST_F(EngineEntityTest, TextsCloseToAGeneratedNameAreOtherNames) {
    const std::string number = std::to_string(nextGeneratedNumber());
    auto generated = std::make_shared<Entity>();
    engine.addEntity(generated);
    const std::vector<std::string> others = {
        "entity0" + number, "entity+" + number, "Entity" + number,  "entity" + number + " ", "entity" + number + "0",
        "entity-0",         "entity-1",         "entity4294967295", "entity2147483648",      "entity"};
    for (const std::string& name : others) {
        engine.addEntity(std::make_shared<Entity>(name));
    }
    EXPECT_EQ(engine.getEntity("entity" + number), generated);
    for (const std::string& name : others) {
        ASSERT_NE(engine.getEntity(name), nullptr) << name;
        EXPECT_EQ(engine.getEntity(name)->name(), name);
    }
    EXPECT_EQ(generated->name(), "entity" + number);
    EXPECT_TRUE(log.entries().empty());
}

// Renamed away from a generated name, onto another entity's generated name, and back by hand: each name
// follows the entity holding it.
TEST_F(EngineEntityTest, RenamingsToAndFromGeneratedNamesFollowTheEntities) {
    const int number = nextGeneratedNumber();
    const std::string own = "entity" + std::to_string(number);
    const std::string taken = "entity" + std::to_string(number + 1);
    auto renamed = std::make_shared<Entity>();
    auto holder = std::make_shared<Entity>();
    engine.addEntity(renamed);
    engine.addEntity(holder);

    renamed->set_name("hero");
    EXPECT_EQ(engine.getEntity(own), nullptr);
    EXPECT_EQ(engine.getEntity("hero"), renamed);
    renamed->set_name(taken);
    EXPECT_EQ(renamed->name(), taken + "1");
    EXPECT_EQ(engine.getEntity(taken), holder);
    EXPECT_EQ(engine.getEntity(taken + "1"), renamed);
    renamed->set_name(own);
    EXPECT_EQ(engine.getEntity(own), renamed);
    EXPECT_EQ(engine.getEntity(taken + "1"), nullptr);
    EXPECT_EQ(engine.getEntitiesName().size(), 2u);

    engine.removeEntity(holder);
    EXPECT_EQ(engine.getEntity(taken), nullptr);
    auto byHand = std::make_shared<Entity>(taken);
    engine.addEntity(byHand);
    EXPECT_EQ(byHand->name(), taken);
    EXPECT_EQ(engine.getEntity(taken), byHand);
}

// Entities under generated names, which nobody asked about: each is kept alive by the engine exactly while
// it is in it, whichever of them leaves first, and the others are found afterwards.
TEST_F(EngineEntityTest, EntitiesUnderGeneratedNamesAreHeldUntilTheyLeaveWhicheverLeavesFirst) {
    for (const std::size_t leaving : {0u, 1u, 2u}) {
        std::vector<std::weak_ptr<Entity>> watched;
        std::vector<std::string> names;
        {
            Engine held;
            for (int made = 0; made < 3; ++made) {
                auto entity = std::make_shared<Entity>();
                watched.push_back(entity);
                held.addEntity(entity);
            }
            held.removeEntity(watched[leaving].lock());
            for (std::size_t at = 0; at < watched.size(); ++at) {
                EXPECT_EQ(watched[at].expired(), at == leaving) << leaving << " " << at;
            }
            auto latecomer = std::make_shared<Entity>();
            watched.push_back(latecomer);
            held.addEntity(latecomer);
            for (std::size_t at = 0; at < watched.size(); ++at) {
                if (at != leaving) {
                    EXPECT_EQ(held.getEntity(watched[at].lock()->name()), watched[at].lock()) << leaving << " " << at;
                }
            }
            EXPECT_EQ(held.getEntitiesName().size(), 3u) << leaving;
            auto afterQuestion = std::make_shared<Entity>();
            watched.push_back(afterQuestion);
            held.addEntity(afterQuestion);
        }
        for (const std::weak_ptr<Entity>& entity : watched) {
            EXPECT_TRUE(entity.expired()) << leaving;
        }
    }
    EXPECT_TRUE(log.entries().empty());
}

// A listener that runs before the engine's and asks the engine about names while the entity is being
// renamed: the entity is still known under its generated name until the engine hears the renaming, which
// then meets the clash with the other entity's name.
TEST_F(EngineEntityTest, AGeneratedNameRenamedWhileTheNamesAreAskedStillMeetsAClash) {
    auto renamed = std::make_shared<Entity>();
    auto holder = std::make_shared<Entity>();
    engine.addEntity(renamed);
    engine.addEntity(holder);
    const std::string own = renamed->name();
    const std::string taken = holder->name();
    renamed->nameChanged.add([&](Entity*, const std::string& previous) {
        trace.push_back(previous + (engine.getEntity(previous) == renamed ? " still held" : " gone"));
    });

    renamed->set_name(taken);
    EXPECT_EQ(trace, (std::vector<std::string>{own + " still held", taken + " gone"}));
    EXPECT_EQ(renamed->name(), taken + "1");
    EXPECT_EQ(engine.getEntity(taken), holder);
    EXPECT_EQ(engine.getEntity(taken + "1"), renamed);
    EXPECT_EQ(engine.getEntity(own), nullptr);
    EXPECT_EQ(engine.getEntitiesName().size(), 2u);
}

// Random arrivals under generated names and under names set by hand (some the names of entities inside,
// generated or not), renamings and departures, the names asked about only now and then, the engine emptied
// every fifty steps: every entity in the engine is found under its own name, a newcomer keeps a free name
// and is renamed off a taken one, and a departed entity is let go at once.
TEST_F(EngineEntityTest, NamesStayFoundThroughRandomArrivalsRenamingsAndDepartures) {
    std::mt19937 random(44);
    std::vector<std::shared_ptr<Entity>> inside;
    const auto pickName = [&] {
        const unsigned kind = random() % 4;
        if (kind < 2 && !inside.empty()) {
            return inside[random() % inside.size()]->name();
        }
        return kind == 2 ? "entity" + std::to_string(nextGeneratedNumber() + static_cast<int>(random() % 3))
                         : "hero" + std::to_string(random() % 20);
    };
    const auto leave = [&](std::size_t at) {
        std::weak_ptr<Entity> watched = inside[at];
        engine.removeEntity(std::exchange(inside[at], inside.back()));
        inside.pop_back();
        return watched.expired();
    };
    for (int step = 0; step < 1000; ++step) {
        const unsigned what = random() % 20;
        if (step % 50 == 49) {
            while (!inside.empty()) {
                EXPECT_TRUE(leave(inside.size() - 1)) << step;
            }
        } else if (what < 12 || inside.empty()) {
            const std::string asked = what % 3 == 0 ? pickName() : std::string();
            const bool askedWasFree = std::ranges::none_of(inside, [&](const auto& in) { return in->name() == asked; });
            auto entity = std::make_shared<Entity>(asked);
            engine.addEntity(entity);
            if (!asked.empty()) {
                EXPECT_EQ(entity->name() == asked, askedWasFree) << step << " " << asked;
            }
            inside.push_back(entity);
        } else if (what < 16) {
            EXPECT_TRUE(leave(random() % inside.size())) << step;
        } else if (what < 18) {
            inside[random() % inside.size()]->set_name(pickName());
        } else {
            for (const auto& entity : inside) {
                EXPECT_EQ(engine.getEntity(entity->name()), entity) << step << " " << entity->name();
            }
            EXPECT_EQ(engine.getEntitiesName().size(), inside.size()) << step;
        }
        for (std::size_t at = 0; at + 1 < inside.size(); ++at) {
            EXPECT_NE(inside[at]->name(), inside.back()->name()) << step;
        }
    }
}

TEST_F(EngineEntityTest, GetEntityMatchesCaseOnlyWhenExact) {
    auto hero = std::make_shared<Entity>("Hero");
    auto elodie = std::make_shared<Entity>("Élodie");
    engine.addEntity(std::make_shared<Entity>("guard"));
    engine.addEntity(hero);
    engine.addEntity(elodie);
    struct Case {
        std::string name;
        bool exact;
        std::shared_ptr<Entity> found;
    };
    // Letters beyond ASCII have their case too, as the runtime lower-cases text.
    for (const Case& c :
         {Case{"Hero", true, hero}, Case{"hero", true, nullptr}, Case{"hero", false, hero}, Case{"HERO", false, hero},
          Case{"her", false, nullptr}, Case{"", false, nullptr}, Case{"ÉLODIE", false, elodie},
          Case{"élodie", false, elodie}, Case{"ÉLODIE", true, nullptr}, Case{"ELODIE", false, nullptr}}) {
        EXPECT_EQ(engine.getEntity(c.name, c.exact), c.found) << c.name << " exact " << c.exact;
    }
}

TEST_F(EngineEntityTest, ARemovedEntityLeavesItsListsThenEntityRemovedIsDispatched) {
    auto& moves = engine.getNodeList<MoveNode>();
    auto hero = mover("hero");
    engine.addEntity(hero);
    moves.nodeRemoved.add([&](MoveNode* node) { trace.push_back("node " + node->entity->name()); });
    engine.entityRemoved.add([&](const std::shared_ptr<Entity>& entity) {
        trace.push_back("entity " + entity->name() + (engine.getEntity("hero") == nullptr ? " unnamed" : ""));
    });

    engine.removeEntity(hero);
    EXPECT_EQ(trace, (std::vector<std::string>{"node hero", "entity hero unnamed"}));
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_EQ(engine.entities().head(), nullptr);
    EXPECT_EQ(hero->engine(), nullptr);

    hero->add(std::make_shared<Velocity>());
    EXPECT_TRUE(moves.empty());
    engine.addEntity(std::make_shared<Entity>("hero"));
    EXPECT_EQ(engine.getEntity("hero")->name(), "hero");
}

TEST_F(EngineEntityTest, RemoveAllEntitiesEmptiesEverything) {
    auto& moves = engine.getNodeList<MoveNode>();
    for (const char* name : {"a", "b", "c"}) {
        engine.addEntity(mover(name));
    }
    engine.removeAllEntities();
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_TRUE(engine.getEntitiesName().empty());
}

TEST_F(EngineEntityTest, WrongAddsAndRemovesAreRefusedWithAWarning) {
    auto hero = mover("hero");
    engine.addEntity(hero);
    engine.addEntity(hero);
    engine.addEntity(nullptr);
    Engine other;
    other.addEntity(hero);
    other.removeEntity(hero);
    auto stranger = mover("stranger");
    engine.removeEntity(stranger);

    EXPECT_EQ(engine.getEntityQuantity(), 1);
    EXPECT_EQ(other.getEntityQuantity(), 0);
    EXPECT_EQ(hero->engine(), &engine);
    EXPECT_EQ(log.count("warning", "Can't add the entity \"hero\", it is already in an engine."), 2u);
    EXPECT_TRUE(log.contains("warning", "Can't add a null entity."));
    EXPECT_TRUE(log.contains("warning", "Can't remove the entity \"hero\", it is not in this engine."));
    EXPECT_TRUE(log.contains("warning", "Can't remove the entity \"stranger\", it is not in this engine."));

    engine.removeEntity(hero);
    engine.removeEntity(hero);
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_EQ(log.count("warning", "Can't remove the entity \"hero\", it is not in this engine."), 2u);
}

TEST_F(EngineEntityTest, AnEntityOutlivingItsEngineNoLongerCallsIt) {
    auto hero = mover("hero");
    {
        Engine shortLived;
        shortLived.getNodeList<MoveNode>();
        shortLived.addEntity(hero);
    }
    EXPECT_EQ(hero->engine(), nullptr);
    hero->remove<Velocity>();
    hero->set_name("free");
    engine.addEntity(hero);
    EXPECT_EQ(engine.getEntity("free"), hero);
}

// Notes when it goes, so that a test sees whether its entity went before a change ended.
struct Witness {
    explicit Witness(std::vector<std::string>& trace) : trace(trace) {}
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;
    ~Witness() { trace.push_back("gone"); }
    std::vector<std::string>& trace;
};

// An entity in an engine takes no share of itself while it changes, the engine's keeping it: a listener
// taking it out of the engine, or ending the engine, and dropping its last owner must still leave it
// whole for the listeners after it, and let it go only once the change ends.
TEST(EngineEntityLifeTest, AnEntityTakenOutOfItsEngineMidChangeGoesOnlyOnceTheChangeEnds) {
    enum class Heard { onEntity, onNodeList, endingTheEngine };
    struct Case {
        const char* what;
        bool removal;
        Heard heard;
    };
    const std::vector<Case> cases = {
        {"an addition, heard on the entity", false, Heard::onEntity},
        {"a removal, heard on the entity", true, Heard::onEntity},
        {"an addition, heard on a node list", false, Heard::onNodeList},
        {"a removal, heard on a node list", true, Heard::onNodeList},
        {"an addition, the listener ending the engine", false, Heard::endingTheEngine},
        {"a removal, the listener ending the engine", true, Heard::endingTheEngine},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        std::vector<std::string> trace;
        auto engine = std::make_unique<Engine>();
        auto& moves = engine->getNodeList<MoveNode>();
        auto owner = std::make_shared<Entity>("hero");
        owner->add(std::make_shared<Position>()).add(std::make_shared<Witness>(trace));
        if (tried.removal) {
            owner->add(std::make_shared<Velocity>());
        }
        Entity* const hero = owner.get();
        auto& heard = tried.removal ? hero->componentRemoved : hero->componentAdded;
        const auto letGo = [&] {
            if (tried.heard == Heard::endingTheEngine) {
                engine.reset();
            } else {
                engine->removeEntity(owner);
            }
            owner.reset();
            trace.push_back("let go");
        };
        // Listeners added before joining run after the engine's listener (and so after the node lists'),
        // the later one first.
        heard.add([&](Entity* entity, ClassKey) {
            trace.push_back("heard after by " + entity->name() + (entity->has<Velocity>() ? " moving" : " still"));
        });
        if (tried.heard == Heard::endingTheEngine) {
            // An engine cannot end under its own listener, which still hears the dispatch under way.
            heard.add([&](Entity*, ClassKey) { letGo(); });
        }
        engine->addEntity(owner);
        if (tried.heard == Heard::onNodeList) {
            (tried.removal ? moves.nodeRemoved : moves.nodeAdded).add([&](MoveNode*) { letGo(); });
        } else if (tried.heard == Heard::onEntity) {
            // Added after joining: runs before the engine's listener.
            heard.add([&](Entity*, ClassKey) { letGo(); });
        }

        if (tried.removal) {
            hero->remove<Velocity>();
        } else {
            hero->add(std::make_shared<Velocity>());
        }
        const std::string heardAfter = tried.removal ? "heard after by hero still" : "heard after by hero moving";
        EXPECT_EQ(trace, (std::vector<std::string>{"let go", heardAfter, "gone"}));
    }
}

// A renaming keeps the entity whole for its listeners as a component change does: a listener dropping its
// last owner, after ending the engine holding it or with the entity in none, lets it go once the renaming
// ends.
TEST(EngineEntityLifeTest, AnEntityLetGoMidRenamingGoesOnlyOnceTheRenamingEnds) {
    for (const bool inAnEngine : {true, false}) {
        SCOPED_TRACE(inAnEngine ? "the listener ending the engine" : "in no engine");
        std::vector<std::string> trace;
        auto engine = std::make_unique<Engine>();
        auto owner = std::make_shared<Entity>("hero");
        owner->add(std::make_shared<Witness>(trace));
        Entity* const hero = owner.get();
        // Added first: runs after the other one (and after the engine's listener).
        hero->nameChanged.add([&](Entity* entity, const std::string& previous) {
            trace.push_back("heard after: " + previous + " -> " + entity->name());
        });
        if (inAnEngine) {
            engine->addEntity(owner);
        }
        hero->nameChanged.add([&](Entity*, const std::string&) {
            engine.reset();
            owner.reset();
            trace.push_back("let go");
        });

        hero->set_name("renamed");
        EXPECT_EQ(trace, (std::vector<std::string>{"let go", "heard after: hero -> renamed", "gone"}));
    }
}

// The engine's own listeners on an entity are its wiring, not the entity's listeners: a listener that runs
// before them during a change and ends the engine leaves nothing that calls into the ended engine, whether
// the engine's listener stood alone, behind a listener the entity had when it joined, or under a priority.
TEST(EngineEntityLifeTest, AListenerEndingTheEngineBeforeTheEngineHearsAChangeLeavesNothingCallingIt) {
    enum class Change { addition, removal, renaming };
    enum class Wiring { alone, behindAnEarlierListener, underAPriority };
    struct Case {
        const char* what;
        Change change;
        Wiring wiring;
    };
    const std::vector<Case> cases = {
        {"an addition, the engine's listener alone", Change::addition, Wiring::alone},
        {"a removal, the engine's listener alone", Change::removal, Wiring::alone},
        {"a renaming, the engine's listener alone", Change::renaming, Wiring::alone},
        {"an addition, behind an earlier listener", Change::addition, Wiring::behindAnEarlierListener},
        {"a removal, behind an earlier listener", Change::removal, Wiring::behindAnEarlierListener},
        {"a renaming, behind an earlier listener", Change::renaming, Wiring::behindAnEarlierListener},
        {"an addition, under a priority", Change::addition, Wiring::underAPriority},
        {"a removal, under a priority", Change::removal, Wiring::underAPriority},
        {"a renaming, under a priority", Change::renaming, Wiring::underAPriority},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        std::vector<std::string> trace;
        auto engine = std::make_unique<Engine>();
        engine->getNodeList<MoveNode>();
        auto hero = std::make_shared<Entity>("hero");
        hero->add(std::make_shared<Position>());
        if (tried.change == Change::removal) {
            hero->add(std::make_shared<Velocity>());
        }
        const auto endTheEngine = [&](Entity*, const auto&) {
            engine.reset();
            trace.push_back("ended");
        };
        const auto wire = [&](auto& heard) {
            if (tried.wiring == Wiring::behindAnEarlierListener) {
                heard.add([&](Entity*, const auto&) { trace.push_back("heard by the earlier listener"); });
            }
            if (tried.wiring == Wiring::underAPriority) {
                heard.addWithPriority(endTheEngine, 1);
            }
            engine->addEntity(hero);
            if (tried.wiring != Wiring::underAPriority) {
                // Added after joining: runs before the engine's listener.
                heard.add(endTheEngine);
            }
        };
        switch (tried.change) {
            case Change::addition:
                wire(hero->componentAdded);
                hero->add(std::make_shared<Velocity>());
                EXPECT_TRUE(hero->has<Velocity>());
                break;
            case Change::removal:
                wire(hero->componentRemoved);
                hero->remove<Velocity>();
                EXPECT_FALSE(hero->has<Velocity>());
                break;
            case Change::renaming:
                wire(hero->nameChanged);
                hero->set_name("renamed");
                EXPECT_EQ(hero->name(), "renamed");
                break;
        }
        const std::vector<std::string> expected =
            tried.wiring == Wiring::behindAnEarlierListener
                ? std::vector<std::string>{"ended", "heard by the earlier listener"}
                : std::vector<std::string>{"ended"};
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(hero->engine(), nullptr);
    }
}

// A change began while the entity was in one engine; a listener moving the entity to another engine
// before the first engine heard it leaves that change unheard by both: the second engine met the entity as
// it is when it joined.
TEST(EngineEntityLifeTest, AnEntityMovedToAnotherEngineMidChangeIsNotHeardThereForThatChange) {
    for (const bool listenedBeforeJoining : {false, true}) {
        SCOPED_TRACE(listenedBeforeJoining ? "behind an earlier listener" : "the engine's listener alone");
        std::vector<std::string> trace;
        Engine first;
        Engine second;
        first.getNodeList<DepthNode>();
        auto& depths = second.getNodeList<DepthNode>();
        depths.nodeAdded.add([&](DepthNode* node) { trace.push_back("node of " + node->entity->name()); });
        depths.nodeRemoved.add([&](DepthNode* node) { trace.push_back("node gone of " + node->entity->name()); });
        auto hero = std::make_shared<Entity>("hero");
        hero->add(std::make_shared<Position>()).add(std::make_shared<Depth>());
        if (listenedBeforeJoining) {
            hero->componentRemoved.add([&](Entity*, ClassKey) { trace.push_back("heard"); });
        }
        first.addEntity(hero);
        hero->componentRemoved.add([&](Entity*, ClassKey) {
            first.removeEntity(hero);
            second.addEntity(hero);
        });

        hero->remove<Depth>();
        const std::vector<std::string> expected = listenedBeforeJoining
                                                      ? std::vector<std::string>{"node of hero", "heard"}
                                                      : std::vector<std::string>{"node of hero"};
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(depths.head()->depth, nullptr);
        second.removeEntity(hero);
    }
}

using EngineNodeListTest = EngineTest;

TEST_F(EngineNodeListTest, OneListPerNodeClassHoldingEarlierEntitiesInTheOrderTheyCame) {
    engine.addEntity(mover("a"));
    engine.addEntity(std::make_shared<Entity>("idle"));
    engine.addEntity(mover("b"));
    auto& moves = engine.getNodeList<MoveNode>();
    EXPECT_EQ(&engine.getNodeList<MoveNode>(), &moves);
    EXPECT_EQ(namesIn(moves), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EngineNodeListTest, ListsFollowComponentChanges) {
    auto& moves = engine.getNodeList<MoveNode>();
    auto hero = std::make_shared<Entity>("hero");
    engine.addEntity(hero);
    hero->add(std::make_shared<Position>());
    EXPECT_TRUE(moves.empty());
    hero->add(std::make_shared<Velocity>());
    EXPECT_EQ(namesIn(moves), std::vector<std::string>{"hero"});
    hero->remove<Position>();
    EXPECT_TRUE(moves.empty());
}

TEST_F(EngineNodeListTest, ReleasingEmptiesTheListAndALaterRequestBuildsANewOne) {
    engine.releaseNodeList<MoveNode>();
    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    auto& moves = engine.getNodeList<MoveNode>();
    moves.nodeRemoved.add([&](MoveNode*) { trace.push_back("removed"); });

    engine.releaseNodeList<MoveNode>();
    EXPECT_EQ(trace, (std::vector<std::string>{"removed", "removed"}));
    auto& again = engine.getNodeList<MoveNode>();
    EXPECT_EQ(namesIn(again), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EngineNodeListTest, AnEntityTakenOutByANodeListenerGetsNoNodeInLaterLists) {
    auto& moves = engine.getNodeList<MoveNode>();
    auto& depths = engine.getNodeList<DepthNode>();
    std::shared_ptr<Entity> hero = mover("hero");
    moves.nodeAdded.add([&](MoveNode*) { engine.removeEntity(hero); });
    engine.entityAdded.add([&](const std::shared_ptr<Entity>&) { trace.push_back("added"); });

    engine.addEntity(hero);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(depths.empty());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(engine.getEntityQuantity(), 0);
}

// Losing an optional component is leaving and matching again: not once a listener of the leaving took
// the entity out of the engine.
TEST_F(EngineNodeListTest, AnEntityTakenOutWhileLosingAnOptionalComponentDoesNotMatchAgain) {
    auto& depths = engine.getNodeList<DepthNode>();
    std::shared_ptr<Entity> hero = mover("hero");
    hero->add(std::make_shared<Depth>());
    engine.addEntity(hero);
    depths.nodeRemoved.add([&](DepthNode*) {
        if (hero->engine() != nullptr) {
            engine.removeEntity(hero);
        }
    });

    hero->remove<Depth>();
    EXPECT_EQ(hero->engine(), nullptr);
    EXPECT_TRUE(depths.empty());
}

TEST_F(EngineNodeListTest, AListAskedForWhileAnEntityIsAddedHoldsItOnce) {
    auto& moves = engine.getNodeList<MoveNode>();
    node::NodeList<DepthNode>* depths = nullptr;
    moves.nodeAdded.add([&](MoveNode*) { depths = &engine.getNodeList<DepthNode>(); });
    engine.addEntity(mover("hero"));
    ASSERT_NE(depths, nullptr);
    EXPECT_EQ(namesIn(*depths), std::vector<std::string>{"hero"});
}

// The family made next takes the number the dead engine's family gave up: what that family left on the
// entity must not read as a membership of the new one.
TEST_F(EngineNodeListTest, AnEntityOutlivingItsEngineJoinsTheListsOfTheNextOne) {
    auto hero = mover("hero");
    {
        Engine shortLived;
        shortLived.getNodeList<MoveNode>();
        shortLived.addEntity(hero);
    }
    auto& moves = engine.getNodeList<MoveNode>();
    engine.addEntity(hero);
    EXPECT_EQ(namesIn(moves), std::vector<std::string>{"hero"});
    engine.removeEntity(hero);
    EXPECT_TRUE(moves.empty());
}

using EngineSystemTest = EngineTest;

TEST_F(EngineSystemTest, SystemsRunByPriorityThenInTheOrderAdded) {
    RecordingSystem late("late", trace);
    RecordingSystem first("first", trace);
    RecordingSystem second("second", trace);
    RecordingSystem early("early", trace);
    engine.addSystem(late, 10);
    engine.addSystem(first, 5);
    engine.addSystem(second, 5);
    engine.addSystem(early, 0);
    EXPECT_EQ(runOrder(engine), (std::vector<std::string>{"early", "first", "second", "late"}));
    EXPECT_EQ(late.priority, 10);
}

TEST_F(EngineSystemTest, AddToEngineComesBeforeLinkingAndRemoveFromEngineAfterUnlinking) {
    struct Watching : system::System {
        void addToEngine(Engine& engine) override { linkedWhenAdded = engine.getSystem<Watching>() != nullptr; }
        void removeFromEngine(Engine& engine) override { linkedWhenRemoved = engine.getSystem<Watching>() != nullptr; }
        bool linkedWhenAdded = true;
        bool linkedWhenRemoved = true;
    } system;
    engine.addSystem(system, 1);
    EXPECT_EQ(engine.getSystem<Watching>(), &system);
    engine.removeSystem(system);
    EXPECT_FALSE(system.linkedWhenAdded);
    EXPECT_FALSE(system.linkedWhenRemoved);
    EXPECT_EQ(engine.getSystem<Watching>(), nullptr);
}

TEST_F(EngineSystemTest, GetSystemFindsTheFirstInstanceOfAClassOrOfASubclass) {
    struct Special : RecordingSystem {
        using RecordingSystem::RecordingSystem;
    };
    RecordingSystem plain("plain", trace);
    Special special("special", trace);
    engine.addSystem(special, 2);
    engine.addSystem(plain, 1);
    EXPECT_EQ(engine.getSystem<RecordingSystem>(), &plain);
    EXPECT_EQ(engine.getSystem<Special>(), &special);
    EXPECT_EQ(engine.getSystem<system::System>(), &plain);
}

TEST_F(EngineSystemTest, APausedSystemIsSkippedAndTheOthersRun) {
    RecordingSystem a("a", trace);
    RecordingSystem b("b", trace);
    RecordingSystem c("c", trace);
    engine.addSystem(a, 1);
    engine.addSystem(b, 2);
    engine.addSystem(c, 3);
    b.pause();
    trace.clear();
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a update", "c update"}));
}

TEST_F(EngineSystemTest, RemoveAllSystemsTellsEachInRunOrder) {
    RecordingSystem a("a", trace);
    RecordingSystem b("b", trace);
    engine.addSystem(b, 2);
    engine.addSystem(a, 1);
    trace.clear();
    engine.removeAllSystems();
    EXPECT_EQ(trace, (std::vector<std::string>{"a removed", "b removed"}));
    EXPECT_TRUE(engine.systems().empty());
    EXPECT_EQ(a.next, nullptr);
    engine.addSystem(a, 1);
    EXPECT_EQ(runOrder(engine), std::vector<std::string>{"a"});
}

TEST_F(EngineSystemTest, WrongSystemCallsAreRefusedWithAWarning) {
    RecordingSystem a("a", trace);
    RecordingSystem stranger("stranger", trace);
    engine.addSystem(a, 1);
    trace.clear();
    engine.addSystem(a, 2);
    engine.removeSystem(stranger);
    engine.updateSystemPriority(stranger, 3);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(a.priority, 1);
    EXPECT_EQ(runOrder(engine), std::vector<std::string>{"a"});
    EXPECT_TRUE(log.contains("warning", "Can't add the system [object RecordingSystem], it is already in the engine."));
    EXPECT_TRUE(log.contains("warning", "Can't remove the system [object RecordingSystem], it is not in the engine."));
    EXPECT_TRUE(log.contains(
        "warning", "Can't change the priority of the system [object RecordingSystem], it is not in the engine."));
}

TEST_F(EngineSystemTest, ShowSystemPriorityLogsOneDebugLinePerSystem) {
    RecordingSystem a("a", trace);
    RecordingSystem b("b", trace);
    engine.addSystem(b, 20);
    engine.addSystem(a, -3);
    engine.showSystemPriority();
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].message, "[object RecordingSystem] have a priority of : -3");
    EXPECT_EQ(log.entries()[1].message, "[object RecordingSystem] have a priority of : 20");
    EXPECT_EQ(log.entries()[0].criticality, "debug");
    EXPECT_EQ(log.entries()[0].flag1, "d");
}

using EngineUpdateTest = EngineTest;

TEST_F(EngineUpdateTest, UpdatingIsSetOnlyWhileSystemsRun) {
    RecordingSystem a("a", trace);
    a.onUpdate = [&] { trace.push_back(engine.updating() ? "updating" : "idle"); };
    engine.addSystem(a, 1);
    engine.updateStart.add([&] { trace.push_back(engine.updating() ? "start updating" : "start idle"); });
    engine.updateComplete.add([&] { trace.push_back(engine.updating() ? "complete updating" : "complete idle"); });
    trace.clear();
    engine.update(0.5);
    EXPECT_EQ(trace, (std::vector<std::string>{"start idle", "a update", "updating", "complete idle"}));
    EXPECT_FALSE(engine.updating());
}

TEST_F(EngineUpdateTest, ASystemAddedDuringAFrameRunsThenOnlyWhenItComesAfterTheRunningOne) {
    RecordingSystem runner("runner", trace);
    RecordingSystem later("later", trace);
    RecordingSystem earlier("earlier", trace);
    engine.addSystem(runner, 5);
    runner.onUpdate = [&] {
        if (engine.getSystem<RecordingSystem>() == &runner) {
            engine.addSystem(earlier, 1);
            engine.addSystem(later, 5);
        }
    };
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"runner update", "earlier added", "later added", "later update"}));
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"earlier update", "runner update", "later update"}));
}

TEST_F(EngineUpdateTest, RemovingSystemsDuringAFrame) {
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {"itself", {"b"}, {"a", "b", "c", "d"}},
        {"one not run yet", {"c"}, {"a", "b", "d"}},
        {"itself, then the one after it", {"b", "c"}, {"a", "b", "d"}},
        {"the one after it, then itself", {"c", "b"}, {"a", "b", "d"}},
        {"itself, then the two after it", {"b", "c", "d"}, {"a", "b"}},
        {"one that ran", {"a"}, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        Engine fresh;
        std::vector<std::string> ran;
        std::vector<std::unique_ptr<RecordingSystem>> systems;
        for (const char* name : {"a", "b", "c", "d"}) {
            systems.push_back(std::make_unique<RecordingSystem>(name, trace));
            RecordingSystem* system = systems.back().get();
            system->onUpdate = [&ran, system] { ran.push_back(system->name); };
            fresh.addSystem(*system, static_cast<std::int32_t>(systems.size()));
        }
        systems[1]->onUpdate = [&, &removed = c.removed] {
            ran.push_back("b");
            for (const std::string& name : removed) {
                fresh.removeSystem(*systems[static_cast<std::size_t>(name[0] - 'a')]);
            }
        };
        fresh.update(0.1);
        EXPECT_EQ(ran, c.ran) << c.what;
    }
}

TEST_F(EngineUpdateTest, PausingAndResumingBeforeTheWalkGetsThereCountsThisFrame) {
    RecordingSystem a("a", trace);
    RecordingSystem b("b", trace);
    RecordingSystem c("c", trace);
    engine.addSystem(a, 1);
    engine.addSystem(b, 2);
    engine.addSystem(c, 3);
    c.pause();
    a.onUpdate = [&] {
        b.pause();
        c.resume();
    };
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a update", "c update"}));
}

TEST_F(EngineUpdateTest, ASystemMovedPastTheRunningOneRunsAgain) {
    RecordingSystem a("a", trace);
    RecordingSystem b("b", trace);
    engine.addSystem(a, 1);
    engine.addSystem(b, 2);
    b.onUpdate = [&] {
        if (a.priority == 1) {
            engine.updateSystemPriority(a, 3);
        }
    };
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a update", "b update", "a update"}));
    EXPECT_EQ(runOrder(engine), (std::vector<std::string>{"b", "a"}));
}

// Walks the move nodes and adds or removes entities as it goes.
class WalkingSystem : public system::System {
public:
    explicit WalkingSystem(std::vector<std::string>& trace) : m_trace(trace) {}
    void addToEngine(Engine& engine) override { m_moves = &engine.getNodeList<MoveNode>(); }
    void update(double) override {
        for (MoveNode* node = m_moves->head(); node != nullptr; node = node->next) {
            m_trace.push_back(node->entity->name());
            if (onNode) {
                onNode(*node);
            }
        }
    }
    std::function<void(MoveNode&)> onNode;

private:
    std::vector<std::string>& m_trace;
    node::NodeList<MoveNode>* m_moves = nullptr;
};

TEST_F(EngineUpdateTest, AnEntityAddedDuringAFrameIsMetByTheWalkOverItsList) {
    WalkingSystem walker(trace);
    engine.addSystem(walker, 1);
    engine.addEntity(mover("a"));
    walker.onNode = [&](MoveNode& node) {
        if (node.entity->name() == "a") {
            engine.addEntity(mover("b"));
        }
    };
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EngineUpdateTest, AnEntityRemovedDuringAFrameStaysReadableThroughItsNodeUntilTheFrameEnds) {
    WalkingSystem walker(trace);
    engine.addSystem(walker, 1);
    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    engine.addEntity(mover("c"));
    walker.onNode = [&](MoveNode& node) {
        if (node.entity->name() == "a") {
            // The engine held the only references to b and to a.
            engine.removeEntity(engine.getEntity("b"));
            engine.removeEntity(node.entity->shared_from_this());
            node.position->x = 1;
        }
    };
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(namesIn(engine.getNodeList<MoveNode>()), std::vector<std::string>{"c"});
}

TEST_F(EngineUpdateTest, AComponentDroppedDuringAFrameStaysReadableThroughItsNodeUntilTheFrameEnds) {
    WalkingSystem walker(trace);
    engine.addSystem(walker, 1);
    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    std::weak_ptr<Velocity> dropped;
    std::weak_ptr<Entity> gone;
    std::vector<double> read;
    walker.onNode = [&](MoveNode& node) {
        if (node.entity->name() != "a") {
            return;
        }
        // Only the entity holds b's velocity, and only the engine holds b.
        MoveNode& b = *node.next;
        Entity* const entity = b.entity;
        dropped = entity->get<Velocity>();
        gone = entity->shared_from_this();
        entity->remove<Velocity>();
        engine.removeEntity(engine.getEntity("b"));
        b.velocity->dx = 2;
        b.position->x = 3;
        read = {b.velocity->dx, b.position->x};
        EXPECT_EQ(b.entity->name(), "b");
        EXPECT_FALSE(dropped.expired());
        EXPECT_FALSE(gone.expired());
    };
    engine.update(0.1);
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_EQ(read, (std::vector<double>{2, 3}));
    // The shares kept for the frame go with it.
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(gone.expired());
}

// The families park one share of a component that several of them observe.
TEST_F(EngineUpdateTest, AComponentTwoListsObserveStaysReadableThroughBothNodesUntilTheFrameEnds) {
    WalkingSystem walker(trace);
    engine.addSystem(walker, 1);
    auto& depths = engine.getNodeList<DepthNode>();
    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    DepthNode* const bDepth = depths.tail();
    std::weak_ptr<Position> dropped;
    std::vector<double> read;
    walker.onNode = [&](MoveNode& node) {
        if (node.entity->name() != "a") {
            return;
        }
        // Only b holds its position.
        MoveNode& b = *node.next;
        dropped = b.entity->get<Position>();
        b.entity->remove<Position>();
        b.position->x = 2;
        bDepth->position->y = 3;
        read = {bDepth->position->x, b.position->y};
        EXPECT_FALSE(dropped.expired());
    };
    engine.update(0.1);
    EXPECT_EQ(read, (std::vector<double>{2, 3}));
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(namesIn(depths), std::vector<std::string>{"a"});
}

// Whatever the entity lets go of after its node left during a frame, the node stays readable until the
// frame ends, and what only it still observed goes then.
TEST_F(EngineUpdateTest, ANodeLeftDuringAFrameOutlivesWhatItsEntityLetsGoOfLater) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Entity&)> after;
        bool entityGoes;
    };
    const std::vector<Case> cases = {
        {"drops another of the node's components", [](Engine&, Entity& b) { b.remove<Position>(); }, false},
        {"joins and leaves again, then leaves the engine",
         [](Engine& engine, Entity& b) {
             b.add(std::make_shared<Velocity>());
             b.remove<Velocity>();
             engine.removeEntity(b.shared_from_this());
         },
         true},
        {"leaves the engine and is released",
         [](Engine& engine, Entity& b) {
             engine.removeEntity(b.shared_from_this());
             b.release();
         },
         true},
        {"leaves the engine after the list was released",
         [](Engine& engine, Entity& b) {
             engine.releaseNodeList<MoveNode>();
             engine.removeEntity(b.shared_from_this());
         },
         true},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        Engine running;
        std::vector<std::string> walked;
        WalkingSystem walker(walked);
        running.addSystem(walker, 1);
        running.addEntity(mover("a"));
        running.addEntity(mover("b"));
        std::weak_ptr<Entity> entity;
        std::weak_ptr<Position> position;
        std::weak_ptr<Velocity> velocity;
        std::vector<double> read;
        walker.onNode = [&](MoveNode& node) {
            if (node.entity->name() != "a") {
                return;
            }
            // Only the engine holds b, only b its components.
            MoveNode& b = *node.next;
            entity = b.entity->shared_from_this();
            position = b.entity->get<Position>();
            velocity = b.entity->get<Velocity>();
            b.entity->remove<Velocity>();
            tried.after(running, *b.entity);
            b.position->x = 3;
            b.velocity->dx = 2;
            read = {b.position->x, b.velocity->dx};
            EXPECT_EQ(b.entity->name(), "b");
            EXPECT_FALSE(entity.expired() || position.expired() || velocity.expired());
        };
        running.update(0.1);
        EXPECT_EQ(read, (std::vector<double>{3, 2}));
        EXPECT_TRUE(position.expired());
        EXPECT_TRUE(velocity.expired());
        EXPECT_EQ(entity.expired(), tried.entityGoes);
    }
}

TEST_F(EngineUpdateTest, AListReleasedDuringAFrameStaysValidUntilTheFrameEnds) {
    WalkingSystem walker(trace);
    engine.addSystem(walker, 1);
    engine.addEntity(mover("a"));
    engine.addEntity(mover("b"));
    walker.onNode = [&](MoveNode& node) {
        engine.releaseNodeList<MoveNode>();
        trace.push_back(node.entity->name() + " still readable");
    };
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a still readable"}));
    EXPECT_EQ(namesIn(engine.getNodeList<MoveNode>()), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace quorvent::core
