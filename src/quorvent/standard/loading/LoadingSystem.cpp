/*
 * Drives asset loaders from the queue to their end, one update at a time. Nodes already in the
 * engine's list and those added later both go through load, which queues them, and update then
 * starts the queue, looks for an empty list and closes finished loaders, in that order. One flag
 * marks a busy period: it is set by the first queued node and cleared by the update that finds the
 * list empty, and the storage batch is opened and closed along with it.
 */
#include "quorvent/standard/loading/LoadingSystem.h"

#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::loading {

using components::AssetsLoader;
using components::Progress;
using nodes::LoadingNode;
using tools::container::Pool;

LoadingSystem::LoadingSystem(std::shared_ptr<assets::storage::IStorageProtocol> storageProtocol)
    : m_storageProtocol(std::move(storageProtocol)) {}

void LoadingSystem::addToEngine(core::Engine& engine) {
    // Cleared on each attachment, so completed can be raised again after the system is removed and
    // added back.
    m_allCompleted = false;
    m_loadingNodes = &engine.getNodeList<LoadingNode>();
    m_loadingNodes->nodeAdded.add(m_onNodeAdded);
    m_loadingNodes->nodeRemoved.add(m_onNodeRemoved);
    // Nodes that were in the list before the listener was added raise no signal here, so they are
    // queued by hand.
    for (LoadingNode* node = m_loadingNodes->head(); node != nullptr; node = node->next) {
        load(node);
    }
}

void LoadingSystem::removeFromEngine(core::Engine&) {
    if (m_loadingNodes == nullptr) {
        return;
    }
    m_loadingNodes->nodeAdded.remove(m_onNodeAdded);
    m_loadingNodes->nodeRemoved.remove(m_onNodeRemoved);
    for (LoadingNode* node = m_loadingNodes->head(); node != nullptr; node = node->next) {
        node->assetsLoader->stop();
    }
    m_loadingNodes = nullptr;
    // Every node is queued again when the system is added again; a stale entry would outlive its node.
    m_toStartNodes.clear();
}

bool LoadingSystem::managesBatches() const {
    return m_storageBatchManagement && m_storageProtocol != nullptr;
}

void LoadingSystem::load(LoadingNode* node) {
    // Only the first node of a busy period opens a batch; nodes queued while others load join the
    // one already open.
    if (!m_hasNodeLoading) {
        if (managesBatches()) {
            m_storageProtocol->startBatchStore();
        }
        m_hasNodeLoading = true;
    }
    // Handed over on queueing, not on starting: a loader still waiting when changeStorageProtocol
    // runs keeps the earlier protocol.
    node->assetsLoader->setStorageProtocol(m_storageProtocol);
    m_toStartNodes.push_back(node);
}

void LoadingSystem::nodeRemoved(LoadingNode* node) {
    std::erase(m_toStartNodes, node);
}

void LoadingSystem::update(double) {
    if (m_loadingNodes == nullptr) {
        return;
    }
    startQueued();
    // Checked before the walk below closes finished loaders, so when that walk takes away the last
    // one, completed follows at the next update.
    if (m_loadingNodes->empty()) {
        closeBusyPeriod();
        if (!m_allCompleted) {
            m_allCompleted = true;
            completed.dispatch();
        }
    }
    for (LoadingNode* node = m_loadingNodes->head(); node != nullptr; node = node->next) {
        if (node->assetsLoader->allFinished) {
            nodeLoaded(*node);
        } else if (node->progress != nullptr) {
            node->progress->set_progress(node->assetsLoader->getProgress());
        }
    }
}

void LoadingSystem::startQueued() {
    // Taken one at a time: a loader may end at once, and a listener of its end may add or remove loading
    // entities, which changes the queue.
    while (!m_toStartNodes.empty()) {
        LoadingNode* node = m_toStartNodes.front();
        m_toStartNodes.erase(m_toStartNodes.begin());
        node->assetsLoader->start();
    }
}

void LoadingSystem::closeBusyPeriod() {
    if (!m_hasNodeLoading) {
        return;
    }
    if (managesBatches()) {
        m_storageProtocol->stopBatchStore();
    }
    m_hasNodeLoading = false;
}

void LoadingSystem::nodeLoaded(LoadingNode& node) {
    // The Progress is finished before the loader is removed, because the node may leave the list,
    // and be reused, once its entity has no AssetsLoader.
    if (node.progress != nullptr) {
        node.progress->set_progress(1);
        node.progress->set_finished(true);
    }
    node.entity->remove<AssetsLoader>();
}

std::shared_ptr<AssetsLoader> LoadingSystem::getLoader(std::string_view item) const {
    if (m_loadingNodes == nullptr) {
        return nullptr;
    }
    for (LoadingNode* node = m_loadingNodes->head(); node != nullptr; node = node->next) {
        if (node->assetsLoader->hasAsset(item)) {
            return node->entity->get<AssetsLoader>();
        }
    }
    return nullptr;
}

void LoadingSystem::createBatchProgressEntity(core::Engine& engine) {
    auto entity = Pool::get<core::entity::Entity>();
    entity->init("storage-batch-progress");
    auto progress = Pool::get<Progress>();
    progress->init(1.0, true);
    entity->add(progress);
    m_batchProgressEntity = entity;
    engine.addEntity(entity);
}

void LoadingSystem::onBatchEnded() {
    if (m_batchProgressEntity == nullptr) {
        return;
    }
    if (auto progress = m_batchProgressEntity->get<Progress>()) {
        progress->set_finished(true);
    }
}

void LoadingSystem::changeStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol) {
    // In the middle of a busy period the old protocol's batch is closed and one is opened on the
    // new protocol, so closeBusyPeriod later stops the batch of the protocol it finds. Either
    // protocol may be null, and then its half is skipped.
    const bool bracketed = m_hasNodeLoading && m_storageBatchManagement;
    if (bracketed && m_storageProtocol != nullptr) {
        m_storageProtocol->stopBatchStore();
    }
    m_storageProtocol = std::move(protocol);
    if (bracketed && m_storageProtocol != nullptr) {
        m_storageProtocol->startBatchStore();
    }
}

void LoadingSystem::allowStorageBatchManagement(bool allowed) {
    m_storageBatchManagement = allowed;
}

} // namespace quorvent::standard::loading
