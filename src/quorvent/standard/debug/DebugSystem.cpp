/*
 * Runs a debug mode that one key switches on and off. Each key is held by an entity with a
 * keyboard binding: the one for the active key stays in the engine while the system is attached,
 * and those for help, dump and the actions of DebugNode nodes join it while the mode is on.
 * addToEngine builds the statistics and follows the node list, update feeds the samplers, and
 * removeFromEngine undoes this but keeps the three fixed entities for a later attachment. Help and
 * dump text goes to the debug UI, or to the log when there is none.
 */
#include "quorvent/standard/debug/DebugSystem.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/debug/IDebugUi.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/debug/nodes/DebugNode.h"
#include "quorvent/standard/debug/utils/DebugCollector.h"
#include "quorvent/standard/debug/utils/DebugCollectorUI.h"
#include "quorvent/standard/debug/utils/SWFProfiler.h"
#include "quorvent/standard/input/components/KeyboardInput.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>

namespace quorvent::standard::debug {

namespace {

using input::components::KeyboardInput;
using monitoring::Criticality;
using monitoring::Monitoring;

// The name to use: the given one when it is a key, else the default (logged when a name was given).
std::string resolveKey(const std::optional<std::string>& name, std::string_view fallback, std::string_view purpose) {
    if (!name) {
        return std::string(fallback);
    }
    if (KeyboardInput::getKeyCode(*name)) {
        return *name;
    }
    Monitoring::log(
        Criticality::error,
        platform::ecma::formatText("Key {} to {} not found in Keyboard. Using default key {}.",
                                   platform::ecma::inQuotes(*name), purpose, platform::ecma::inQuotes(fallback)),
        "debug", "keyboard", "");
    return std::string(fallback);
}

std::shared_ptr<core::entity::Entity> pooledEntity(std::string_view name) {
    auto entity = tools::container::Pool::get<core::entity::Entity>();
    entity->init(name);
    return entity;
}

} // namespace

DebugSystem::DebugSystem(platform::display::DisplayObjectContainer& layer,
                         std::shared_ptr<gui::debug::IDebugUi> debugUi, std::optional<std::string> activeKey,
                         std::optional<std::string> helpKey, std::optional<std::string> dumpKey)
    : m_debugUiLayer(layer), m_debugUi(std::move(debugUi)) {
    // Names are resolved before codes so that the help text can show the dump key really in use.
    const std::string active = resolveKey(activeKey, m_defaultActiveKey, "active/deactive debug");
    const std::string help = resolveKey(helpKey, m_defaultHelpKey, "show debug help");
    const std::string dump = resolveKey(dumpKey, m_defaultDumpKey, "dump debug data");
    m_keyToActive = KeyboardInput::getKeyCode(active).value_or(0);
    m_keyToHelp = KeyboardInput::getKeyCode(help).value_or(0);
    m_keyToDump = KeyboardInput::getKeyCode(dump).value_or(0);
    m_keyToDumpStr = dump;
    // Neither the layer nor its children take mouse events, so clicks pass to what lies beneath.
    m_debugUiLayer.setMouseEnabled(false);
    m_debugUiLayer.setMouseChildren(false);
    if (m_debugUi != nullptr) {
        m_debugUiLayer.addChild(m_debugUi->getUi());
        m_debugUi->show(false);
    }
    debugStatsUI = std::make_unique<utils::DebugCollectorUI>(m_debugUiLayer);
    utils::SWFProfiler::init(nullptr);
    createActiveEntity();
    createHelpEntity();
    createDumpEntity();
}

DebugSystem::~DebugSystem() {
    // m_engine is set only between addToEngine and removeFromEngine, so a system that is not
    // attached has nothing to undo.
    if (m_engine != nullptr) {
        m_engine->removeSystem(*this);
    }
}

std::shared_ptr<core::entity::Entity> DebugSystem::createKeyEntity(std::string_view name, std::uint32_t keyCode,
                                                                   void (DebugSystem::*press)()) {
    auto entity = pooledEntity(name);
    // The callback holds a bare this, so the binding must not fire after the system is gone.
    // Without a binding the entity is still returned, because later code dereferences it
    // unchecked.
    if (auto binding = KeyboardInput::create(keyCode, [this, press] { (this->*press)(); })) {
        entity->add(binding);
    }
    return entity;
}

void DebugSystem::createActiveEntity() {
    m_activeEntity = createKeyEntity("debug-active-entity", m_keyToActive, &DebugSystem::showDebug);
}

void DebugSystem::createHelpEntity() {
    m_helpEntity = createKeyEntity("debug-help-entity", m_keyToHelp, &DebugSystem::traceHelp);
}

void DebugSystem::createDumpEntity() {
    m_dumpEntity = createKeyEntity("debug-dump-entity", m_keyToDump, &DebugSystem::traceDebugDump);
}

void DebugSystem::addToEngine(core::Engine& engine) {
    m_engine = &engine;
    // The UI gets a bare pointer to this collector, which is why removeFromEngine detaches the UI
    // before it destroys the collector.
    debugStats = std::make_unique<utils::DebugCollector>(engine, utils::DebugCollector::m_defaultSampleQuantity);
    auto* layers = engine.getSystem<layer::DisplayLayerSystem>();
    debugStatsUI->prepare(
        debugStats.get(),
        layers == nullptr ? nullptr : static_cast<platform::display::InteractiveObject*>(layers->getRoot().get()));
    engine.addEntity(m_activeEntity);
    m_debugNodes = &engine.getNodeList<nodes::DebugNode>();
    m_debugNodes->nodeAdded.add(this, &DebugSystem::createDebugEntity);
    m_debugNodes->nodeRemoved.add(this, &DebugSystem::deleteDebugEntity);
    // The signal covers nodes that arrive from now on; the loop covers those already in the list.
    for (auto* node = m_debugNodes->head(); node != nullptr; node = node->next) {
        createDebugEntity(node);
    }
}

void DebugSystem::createDebugEntity(nodes::DebugNode* node) {
    auto entity = pooledEntity(node->action->name);
    if (m_debugUi != nullptr) {
        node->action->setDebugUi(m_debugUi.get());
    }
    const auto& action = *node->action;
    if (auto binding =
            KeyboardInput::create(action.keyCode.value_or(0), action.onPress, action.onWhilePress, action.onRelease)) {
        entity->add(binding);
    }
    m_actionEntities.push_back(entity);
    // While the mode is off the entity just waits in m_actionEntities, and showDebug adds it
    // later.
    if (m_engine != nullptr && active) {
        m_engine->addEntity(entity);
    }
}

void DebugSystem::deleteDebugEntity(nodes::DebugNode* node) {
    // The action's name is the only link between node and entity, so names must differ between
    // actions and stay fixed while the node is listed; the first match is taken.
    const auto found = std::ranges::find_if(
        m_actionEntities, [node](const auto& entity) { return entity->name() == node->action->name; });
    if (found == m_actionEntities.end()) {
        return;
    }
    node->action->setDebugUi(nullptr);
    // A copy of the pointer, since erase invalidates found. The entity leaves the engine before it
    // goes back to the pool, where it may be handed out again.
    auto entity = *found;
    if (active && m_engine != nullptr && entity->engine() == m_engine) {
        m_engine->removeEntity(entity);
    }
    m_actionEntities.erase(found);
    tools::container::Pool::release(entity);
}

void DebugSystem::showDebug() {
    const bool wasActive = std::exchange(active, !active);
    if (m_engine != nullptr) {
        // The entity for the active key is left out, or the mode could not be switched on again by
        // key. Working on a copy keeps the loop valid if m_actionEntities changes meanwhile.
        std::vector<std::shared_ptr<core::entity::Entity>> entities{m_helpEntity, m_dumpEntity};
        entities.insert(entities.end(), m_actionEntities.begin(), m_actionEntities.end());
        for (const auto& entity : entities) {
            if (wasActive && entity->engine() == m_engine) {
                m_engine->removeEntity(entity);
            } else if (!wasActive && entity->engine() == nullptr) {
                m_engine->addEntity(entity);
            }
        }
    }
    if (m_debugUi != nullptr) {
        m_debugUi->show(active);
    }
}

void DebugSystem::write(const std::string& text) {
    if (m_debugUi != nullptr) {
        m_debugUi->log(text);
        return;
    }
    // A log entry is one line: each line of the text is an entry of its own.
    std::size_t start = 0;
    // For "a\nb" start goes 0, 2, 4 and stops past the size of 3, giving the entries "a" and "b".
    // The <= also gives an empty text one empty entry.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        Monitoring::log(Criticality::verbose, std::string_view(text).substr(start, end - start), "debug", "help", "");
        start = end + 1;
    }
}

void DebugSystem::traceHelp() {
    std::string text = "######## DEBUG HELP #####\n";
    text += "#\t" + m_keyToDumpStr + "\t=>\tDump debug stats.\n";
    // The nodes are read straight from the engine's list, so the help shows the actions of the
    // moment; while detached it has just the dump key.
    if (m_debugNodes != nullptr) {
        for (auto* node = m_debugNodes->head(); node != nullptr; node = node->next) {
            text += "#\t" + node->action->keyString + "\t=>\t" + node->action->desc + "\n";
        }
    }
    text += "######## DEBUG HELP #####";
    write(text);
}

void DebugSystem::traceDebugDump() {
    write(debugStats == nullptr ? std::string("DebugCollector is null.") : debugStats->toString());
}

void DebugSystem::update(double time) {
    if (debugStats == nullptr) {
        return;
    }
    // Sampled whether or not the mode is on, and before the UI is updated from the same collector.
    debugStats->fps.udpate(time);
    debugStats->memory.udpate(time);
    debugStats->engine.udpate(time);
    debugStatsUI->update(time);
}

void DebugSystem::switchOff() {
    if (active) {
        for (const auto& entity : {m_helpEntity, m_dumpEntity}) {
            if (entity->engine() == m_engine) {
                m_engine->removeEntity(entity);
            }
        }
        for (const auto& entity : m_actionEntities) {
            if (entity->engine() == m_engine) {
                m_engine->removeEntity(entity);
            }
        }
    }
    active = false;
    if (m_debugUi != nullptr) {
        m_debugUi->show(false);
    }
}

void DebugSystem::removeFromEngine(core::Engine& engine) {
    // Called directly because nodes that stay in the list send no nodeRemoved; this takes the
    // debug UI from their actions and gives their entities back to the pool.
    if (m_debugNodes != nullptr) {
        for (auto* node = m_debugNodes->head(); node != nullptr; node = node->next) {
            deleteDebugEntity(node);
        }
    }
    if (m_activeEntity->engine() == &engine) {
        engine.removeEntity(m_activeEntity);
    }
    // switchOff takes entities out through m_engine, so m_engine is cleared only afterwards.
    switchOff();
    debugStatsUI->prepare(nullptr, nullptr);
    debugStats.reset();
    m_engine = nullptr;
    if (m_debugNodes != nullptr) {
        m_debugNodes->nodeAdded.remove(this, &DebugSystem::createDebugEntity);
        m_debugNodes->nodeRemoved.remove(this, &DebugSystem::deleteDebugEntity);
        m_debugNodes = nullptr;
    }
}

} // namespace quorvent::standard::debug
