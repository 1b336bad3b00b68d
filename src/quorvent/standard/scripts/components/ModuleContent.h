#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/standard/scripts/components/Fwd.h"
#include "quorvent/standard/scripts/components/TriggerTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvent::standard::scripts::components {

// What one parse of a module makes: the trigger table (instance key and trigger name to the action) and every
// script object, which it keeps alive. Script objects may refer to each other in a ring: then the parse notes the
// inputs it handed out, and the content takes them back as it goes.
class ModuleContent {
public:
    ModuleContent() = default;
    ModuleContent(const ModuleContent&) = delete;
    ModuleContent& operator=(const ModuleContent&) = delete;
    ~ModuleContent();

    // The action of the two keys, or null.
    std::shared_ptr<quorvent::scripts::actions::Action> find(std::string_view instance, std::string_view trigger) const;
    void adopt(quorvent::scripts::ScriptValue&& object) { m_objects.push_back(std::move(object)); }
    // Room for as many more objects.
    void reserve(std::size_t objects) { m_objects.reserve(m_objects.size() + objects); }
    // The owner took an object (or an array of them) at the index, and may be in a ring.
    void bound(quorvent::scripts::ScriptValue owner, std::int32_t index) {
        m_bindings.emplace_back(std::move(owner), index);
    }
    std::size_t objectCount() const { return m_objects.size(); }
    // The object adopted at that place, in the order adopted.
    const quorvent::scripts::ScriptValue& object(std::size_t place) const { return m_objects[place]; }
    // Every object now belongs to that module (none when it has gone).
    void setModuleRef(ModuleScript* module);
    // A triggered action of it started, or ended; whether it still has one running.
    void runStarted() { ++m_running; }
    void runEnded() { --m_running; }
    bool isRunning() const { return m_running > 0; }

    TriggerTable triggerTable;
    // The entity each Click trigger waits for, with the trigger's byte offset in the scenario, for a check that
    // the entity is there.
    std::vector<std::pair<std::string, std::ptrdiff_t>> clickTargets;

private:
    std::vector<quorvent::scripts::ScriptValue> m_objects;
    std::vector<std::pair<quorvent::scripts::ScriptValue, std::int32_t>> m_bindings;
    std::int32_t m_running = 0;
};

// Contents retired from their module whose actions still run, kept until the last one ends; shared by the
// modules of a project, so that they outlive the module that made them.
using RetiredContents = std::vector<std::shared_ptr<ModuleContent>>;

} // namespace quorvent::standard::scripts::components
