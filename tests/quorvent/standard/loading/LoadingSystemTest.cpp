/*
 * Drives the loading system frame by frame with loaders that finish items on demand and a cache
 * that only writes down when a batch starts and stops. Adding an entity hands its loader the
 * current storage protocol and opens the batch; the next update starts the loader, and a later one
 * mirrors its progress or closes it. Once no loader is left, one further update closes the batch
 * and signals completion. Most tests therefore depend on the exact number of updates between two
 * checks.
 */
#include "quorvent/standard/loading/LoadingSystem.h"

#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/Progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::loading {
namespace {

using components::AssetsLoader;
using components::Progress;
using core::entity::Entity;

// A loader whose items end when the test says so.
class ManualLoader : public AssetsLoader {
public:
    explicit ManualLoader(std::vector<std::string> items) : AssetsLoader(std::move(items), nullptr, std::nullopt) {}

    // Plays the part of a finished transfer; the base class then moves on to its next item. It
    // dereferences the current item, so it may be called only while the loader has one under way.
    void endItem() { itemFinished.dispatch(*actualItem, true); }
    // Opens the inherited member to the tests, which compare it with the cache to see which
    // protocol the system handed over.
    const std::shared_ptr<assets::storage::IStorageProtocol>& protocol() const { return m_storageProtocol; }

    std::vector<std::string> requested;

protected:
    void load(const std::string& item) override { requested.push_back(item); }
};

// Records the batch brackets; holds nothing.
class BatchRecorder : public assets::storage::IStorageProtocol {
public:
    explicit BatchRecorder(std::vector<std::string>& trace, std::string name = "cache")
        : m_trace(trace), m_name(std::move(name)) {}

    bool store(std::string_view, const platform::amf::Amf3Value&, bool) override { return false; }
    void stopBatchStore() override { m_trace.push_back(m_name + " stop"); }
    void startBatchStore() override { m_trace.push_back(m_name + " start"); }
    bool isStored(std::string_view) const override { return false; }
    std::optional<platform::amf::Amf3Value> getStored(std::string_view) override { return std::nullopt; }
    std::optional<platform::amf::Amf3Value> getStoredIndex(std::string_view) override { return std::nullopt; }
    assets::storage::StorageHashManager* getHashManager() override { return nullptr; }
    void exclude(std::string_view, bool) override {}
    void deleteAll() override {}
    void deletePath(std::string_view) override {}
    std::optional<std::string> sourceMark(std::string_view) const override { return std::nullopt; }
    void noteSourceMark(std::string_view, std::string_view) override {}
    bool accepts(std::string_view, std::string&) const override { return true; }

private:
    // Held by reference so that two recorders can write into one list, which shows the order of
    // calls across both caches. The list must outlive the recorders.
    std::vector<std::string>& m_trace;
    std::string m_name;
};

class LoadingSystemTest : public ::testing::Test {
protected:
    LoadingSystemTest() {
        system.completed.add([this] { ++completions; });
        // The system is a member of the fixture and is only registered with the engine, so the
        // destructor takes it out while both still exist.
        engine.addSystem(system, 10);
    }
    ~LoadingSystemTest() override { engine.removeSystem(system); }

    std::shared_ptr<Entity> addLoading(const std::string& name, const std::shared_ptr<ManualLoader>& loader,
                                       bool withProgress = true) {
        auto entity = std::make_shared<Entity>(name);
        // Added under the base type, because the tests ask the entity for AssetsLoader and not for
        // the derived class.
        entity->add<AssetsLoader>(loader);
        if (withProgress) {
            entity->add(std::make_shared<Progress>());
        }
        // The entity joins the engine with its components already in place, so the loader has its
        // protocol before the first update.
        engine.addEntity(entity);
        return entity;
    }

    std::vector<std::string> trace;
    std::shared_ptr<BatchRecorder> cache = std::make_shared<BatchRecorder>(trace);
    core::Engine engine;
    LoadingSystem system{cache};
    int completions = 0;
};

TEST_F(LoadingSystemTest, TheFirstEmptyUpdateCompletesOnceAndLaterOnesNothing) {
    // A system without any loader reports completion at its first update, once. No batch was
    // opened, so none is closed.
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LoadingSystemTest, ALoaderStartsAtTheNextUpdateAndItsProgressIsMirrored) {
    auto loader = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt", "b.txt"});
    auto entity = addLoading("texts", loader);
    EXPECT_TRUE(loader->requested.empty());
    EXPECT_EQ(loader->protocol(), cache);

    engine.update(0.016);
    EXPECT_EQ(loader->requested, std::vector<std::string>{"a.txt"});
    loader->endItem();
    engine.update(0.016);
    // One of two items has ended, hence 1 / 2 = 0.5. The value is copied during the update and not
    // when the item ends.
    EXPECT_DOUBLE_EQ(entity->get<Progress>()->get_progress(), 0.5);
    EXPECT_FALSE(entity->get<Progress>()->get_finished());

    loader->endItem();
    engine.update(0.016);
    EXPECT_TRUE(entity->get<Progress>()->get_finished());
    EXPECT_FALSE(entity->has<AssetsLoader>());
    // Closing removes the loader component but leaves the entity in the engine. Completion is
    // still at 0, as it needs one more update.
    EXPECT_EQ(entity->engine(), &engine);
    EXPECT_EQ(completions, 0);
}

TEST_F(LoadingSystemTest, AnEmptyListIsStartedAndClosedInTheSameUpdate) {
    auto entity = addLoading("nothing", std::make_shared<ManualLoader>(std::vector<std::string>{}));
    // With no item to wait for, the loader is finished as soon as it has started, and the same
    // update sees that and closes it.
    engine.update(0.016);
    EXPECT_TRUE(entity->get<Progress>()->get_finished());
    EXPECT_FALSE(entity->has<AssetsLoader>());
}

TEST_F(LoadingSystemTest, AnEntityWithoutProgressIsClosedAndStaysEmpty) {
    auto entity = addLoading("bare", std::make_shared<ManualLoader>(std::vector<std::string>{}), false);
    engine.update(0.016);
    // The loader was the only component. The system must not add a Progress of its own in order to
    // mark the end.
    EXPECT_TRUE(entity->getComponents().empty());
    EXPECT_EQ(entity->engine(), &engine);
}

TEST_F(LoadingSystemTest, TheBusyPeriodClosesInTheFrameAfterTheLastLoaderWasClosed) {
    auto loader = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt"});
    addLoading("one", loader);
    addLoading("two", std::make_shared<ManualLoader>(std::vector<std::string>{}));
    // The batch opens when the first loader is added, before any update, and the second loader
    // joins it without another start.
    EXPECT_EQ(trace, std::vector<std::string>{"cache start"});
    engine.update(0.016);
    loader->endItem();
    // This update closes the last loader; the batch stays open until the next one finds nothing
    // left. Work added in between can thus still join the same period.
    engine.update(0.016);
    EXPECT_EQ(trace, std::vector<std::string>{"cache start"});
    EXPECT_EQ(completions, 0);
    engine.update(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"cache start", "cache stop"}));
    EXPECT_EQ(completions, 1);
}

TEST_F(LoadingSystemTest, WithoutBatchManagementTheCacheIsNotBracketed) {
    // Comes before the loader is added, because adding it is what would open the batch.
    system.allowStorageBatchManagement(false);
    addLoading("none", std::make_shared<ManualLoader>(std::vector<std::string>{}));
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LoadingSystemTest, AChangedProtocolTakesOverTheOpenBusyPeriodAndLaterLoaders) {
    auto first = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt"});
    addLoading("first", first);
    auto other = std::make_shared<BatchRecorder>(trace, "other");
    system.changeStorageProtocol(other);
    auto second = std::make_shared<ManualLoader>(std::vector<std::string>{"b.txt"});
    addLoading("second", second);
    // The old cache is closed before the new one is opened, and the second loader does not open it
    // again. The first loader keeps the protocol it was given, so only loaders added from now on
    // use the new one.
    EXPECT_EQ(trace, (std::vector<std::string>{"cache start", "cache stop", "other start"}));
    EXPECT_EQ(first->protocol(), cache);
    EXPECT_EQ(second->protocol(), other);
}

TEST_F(LoadingSystemTest, GetLoaderFindsARunningLoaderByAnyItemUntilItIsClosed) {
    auto loader = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt", "b.txt"});
    addLoading("texts", loader);
    engine.update(0.016);
    loader->endItem();
    // An item that has already ended is still found as long as its loader is running.
    EXPECT_EQ(system.getLoader("a.txt"), loader);
    EXPECT_EQ(system.getLoader("b.txt"), loader);
    EXPECT_EQ(system.getLoader("c.txt"), nullptr);
    loader->endItem();
    engine.update(0.016);
    EXPECT_EQ(system.getLoader("a.txt"), nullptr);
}

TEST_F(LoadingSystemTest, AnEntityRemovedBeforeItsLoaderStartedIsSkipped) {
    auto loader = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt"});
    auto entity = addLoading("gone", loader);
    // The loader was waiting for its start at the next update. The system must drop it there and
    // still reach the loader added after it.
    engine.removeEntity(entity);
    auto kept = std::make_shared<ManualLoader>(std::vector<std::string>{"b.txt"});
    addLoading("kept", kept);
    engine.update(0.016);
    EXPECT_TRUE(loader->requested.empty());
    EXPECT_EQ(kept->requested, std::vector<std::string>{"b.txt"});
}

TEST_F(LoadingSystemTest, AddedAgainTheSystemRestartsItsLoadersAndCompletesAgain) {
    engine.update(0.016);
    auto loader = std::make_shared<ManualLoader>(std::vector<std::string>{"a.txt", "b.txt"});
    addLoading("texts", loader);
    engine.update(0.016);
    loader->endItem();
    // Taking the system out stops the loader in the middle of "b.txt". After the system returns,
    // the loader begins again at "a.txt", so that item is requested twice.
    engine.removeSystem(system);
    EXPECT_FALSE(loader->inProgress);
    engine.addSystem(system, 10);
    engine.update(0.016);
    EXPECT_EQ(loader->requested, (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}));
    loader->endItem();
    loader->endItem();
    engine.update(0.016);
    engine.update(0.016);
    // One completion comes from the empty update at the top, the other from the update after the
    // loader was closed.
    EXPECT_EQ(completions, 2);
}

TEST_F(LoadingSystemTest, TheBatchProgressEntityFinishesWhenTheBatchEnds) {
    system.createBatchProgressEntity(engine);
    auto entity = engine.getEntity("storage-batch-progress");
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->get<Progress>()->get_finished());
    // The entity finishes within this call; no update is needed.
    system.onBatchEnded();
    EXPECT_TRUE(entity->get<Progress>()->get_finished());
}

} // namespace
} // namespace quorvent::standard::loading
