#pragma once

#include "quorvent/assets/storage/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/loading/nodes/LoadingNode.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quorvent::standard::loading {

// Starts the assets loader of every new loading entity at its next update, copies each loader's progress
// into the entity's Progress every frame, and closes the entity's loading (loader removed, Progress
// finished) once the loader has processed its whole list. Hands the device cache to every loader it starts
// and brackets each busy period of loading with the cache's batch operations.
class LoadingSystem : public core::system::System {
public:
    explicit LoadingSystem(std::shared_ptr<assets::storage::IStorageProtocol> storageProtocol = nullptr);

    // Raised once per attachment, at the first update that finds no loading entity.
    signals::Signal0 completed;

    void update(double time) override;
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    // When set, finishes the Progress of the batch progress entity.
    void onBatchEnded();
    // The loader of the first loading entity whose list holds the item; null outside an engine.
    std::shared_ptr<components::AssetsLoader> getLoader(std::string_view item) const;
    // A pooled entity "storage-batch-progress" with a pooled Progress, added to the engine.
    void createBatchProgressEntity(core::Engine& engine);
    // Loaders started earlier keep the protocol they were given.
    void changeStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol);
    void allowStorageBatchManagement(bool allowed);

private:
    void load(nodes::LoadingNode* node);
    void nodeLoaded(nodes::LoadingNode& node);
    void nodeRemoved(nodes::LoadingNode* node);
    void startQueued();
    void closeBusyPeriod();
    bool managesBatches() const;

    // Nodes whose loader starts at the next update. A node that leaves the list is taken out, as the
    // engine reuses node objects.
    std::vector<nodes::LoadingNode*> m_toStartNodes;
    std::shared_ptr<assets::storage::IStorageProtocol> m_storageProtocol;
    bool m_storageBatchManagement = true;
    core::node::NodeList<nodes::LoadingNode>* m_loadingNodes = nullptr;
    bool m_hasNodeLoading = false;
    std::shared_ptr<core::entity::Entity> m_batchProgressEntity;
    bool m_allCompleted = false;

    signals::Listener<nodes::LoadingNode*> m_onNodeAdded{this, &LoadingSystem::load};
    signals::Listener<nodes::LoadingNode*> m_onNodeRemoved{this, &LoadingSystem::nodeRemoved};
};

} // namespace quorvent::standard::loading
