/*
 * Turns the Progress components of all entities into one value and a single completion. Each
 * update sums the list, passes the result to the screen and, when every unit has finished, cleans
 * up and books waitOneFrameAndFinished on the engine's updateStart. That later call either raises
 * completed or, if unfinished work has appeared, leaves it to the next update that finds
 * everything finished. The engine and list pointers are set and cleared together by addToEngine
 * and removeFromEngine.
 */
#include "quorvent/standard/loading/ProgressSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/loadingscreen/ILoadingScreen.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::standard::loading {

using components::Progress;
using gui::loadingscreen::ILoadingScreen;
using monitoring::Criticality;
using monitoring::Monitoring;
using nodes::ProgressNode;
using tools::container::Pool;

ProgressSystem::ProgressSystem(platform::display::DisplayObjectContainer* loadingLayer) : m_loadingLayer(loadingLayer) {
    if (m_loadingLayer == nullptr) {
        Monitoring::log(Criticality::warning,
                        "loadingLayer is null, some issues may happen if you try to show a LoadingScreen", "loading");
    }
}

void ProgressSystem::addToEngine(core::Engine& engine) {
    m_progressNodes = &engine.getNodeList<ProgressNode>();
    // Without a layer no listener is added, so new work can't show the screen; removeFromEngine
    // tests the same condition.
    if (m_loadingLayer != nullptr) {
        m_progressNodes->nodeAdded.add(m_onNodeAdded);
    }
    m_engine = &engine;
    progress = 0;
}

void ProgressSystem::removeFromEngine(core::Engine& engine) {
    if (m_progressNodes != nullptr && m_loadingLayer != nullptr) {
        m_progressNodes->nodeAdded.remove(m_onNodeAdded);
    }
    // A completion still pending would call a system that may be gone by then.
    engine.updateStart.remove(m_onUpdateStart);
    m_progressNodes = nullptr;
    m_engine = nullptr;
}

void ProgressSystem::update(double) {
    // An empty list leaves progress at its last value and books no completion, so idle frames
    // don't raise completed again.
    if (m_progressNodes == nullptr || m_progressNodes->empty()) {
        return;
    }
    double totalWeight = 0;
    double weightedSum = 0;
    bool allFinished = true;
    for (ProgressNode* node = m_progressNodes->head(); node != nullptr; node = node->next) {
        // A unit counts by its weight: one at 0.5 with weight 1 and one at 1 with weight 3 give
        // 3.5 / 4 = 0.875. Completion goes by the finished flags alone, so a progress of 1 isn't
        // enough.
        totalWeight += node->progress->weight;
        weightedSum += node->progress->get_progress() * node->progress->weight;
        allFinished = allFinished && node->progress->get_finished();
    }
    // Without any weight, the work counts as all or nothing.
    progress = totalWeight > 0 ? weightedSum / totalWeight : (allFinished ? 1.0 : 0.0);
    if (m_loadingScreen != nullptr) {
        m_loadingScreen->update(progress,
                                loadingMessage ? std::optional<std::string_view>(*loadingMessage) : std::nullopt);
    }
    if (allFinished) {
        Monitoring::log(Criticality::verbose, "All progress components are finished, cleaning...", "progress");
        cleanUpComponents();
        // Booked once for the next start of an update, which lets listeners of completed add work
        // after the cleaning is over.
        m_engine->updateStart.addOnce(m_onUpdateStart);
    }
}

void ProgressSystem::cleanUpComponents() {
    if (m_progressNodes == nullptr || m_engine == nullptr) {
        return;
    }
    ProgressNode* following = nullptr;
    for (ProgressNode* node = m_progressNodes->head(); node != nullptr; node = following) {
        // Read before anything is removed, because the node may no longer lead to the rest of the
        // list afterwards.
        following = node->next;
        // These owning pointers keep the entity and its unit alive after the engine lets go of
        // them, until they reach the pool.
        std::shared_ptr<core::entity::Entity> entity = node->entity->shared_from_this();
        std::shared_ptr<Progress> unit = entity->get<Progress>();
        if (!unit->removeOnComplete) {
            // The entity stays; its finished unit would otherwise count, and complete, in every later frame.
            entity->remove<Progress>();
            continue;
        }
        Pool::release(nullptr, unit);
        m_engine->removeEntity(entity);
        Pool::release(entity);
    }
}

bool ProgressSystem::hasUnfinishedWork() const {
    if (m_progressNodes == nullptr) {
        return false;
    }
    for (ProgressNode* node = m_progressNodes->head(); node != nullptr; node = node->next) {
        if (!node->progress->get_finished()) {
            return true;
        }
    }
    return false;
}

void ProgressSystem::waitOneFrameAndFinished() {
    // Work begun since the cleaning completes with this batch, once it has finished too.
    if (hasUnfinishedWork()) {
        return;
    }
    if (manageLoadingVisibility) {
        showLoadingScreen(false);
    }
    Monitoring::log(Criticality::verbose, "Dispatching completed signal...", "progress");
    completed.dispatch();
}

void ProgressSystem::showLoadingScreen(bool visible) {
    if (m_loadingScreen != nullptr && m_loadingScreen->isShown() != visible) {
        m_loadingScreen->show(visible);
    }
}

std::shared_ptr<ILoadingScreen> ProgressSystem::setLoadingScreen(std::shared_ptr<ILoadingScreen> screen,
                                                                 bool manageVisibility) {
    // The old screen is detached first, while m_loadingScreen still points to it; after the
    // assignment below only the caller holds it through this function's result.
    std::shared_ptr<ILoadingScreen> previous = removeLoadingScreen();
    m_loadingScreen = std::move(screen);
    manageLoadingVisibility = manageVisibility;
    // Without a loading layer a screen stays where its owner put it.
    if (m_loadingScreen != nullptr && m_loadingLayer != nullptr && m_loadingScreen->getContainer() != m_loadingLayer) {
        m_loadingScreen->addToContainer(*m_loadingLayer);
    }
    return previous;
}

std::shared_ptr<ILoadingScreen> ProgressSystem::removeLoadingScreen() {
    if (m_loadingScreen == nullptr) {
        return nullptr;
    }
    // A screen that was never put in a container is only forgotten.
    if (m_loadingScreen->getContainer() != nullptr) {
        m_loadingScreen->removeFromContainer();
    }
    // Empties the member and hands its share of the screen to the caller in one step.
    return std::exchange(m_loadingScreen, nullptr);
}

void ProgressSystem::nodeAdded(ProgressNode*) {
    // Runs for each new node; showLoadingScreen ignores the call when the screen is already shown.
    if (manageLoadingVisibility) {
        showLoadingScreen(true);
    }
}

} // namespace quorvent::standard::loading
