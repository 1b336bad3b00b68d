#include "quorvent/standard/scripts/components/ModuleContent.h"

#include "quorvent/scripts/Component.h"

#include <exception>

namespace quorvent::standard::scripts::components {

using quorvent::scripts::ScriptValue;

ModuleContent::~ModuleContent() {
    for (auto& [owner, index] : m_bindings) {
        try {
            if (auto action = owner.asAction()) {
                action->setParameter(index, ScriptValue());
            } else if (auto function = owner.asComponent()) {
                function->setParameter(index, ScriptValue());
            }
        } catch (const std::exception&) {
            // An input that refuses null keeps what it holds; nothing more can be done here.
        }
    }
    // The table's shares go first, so that the objects then go in the order they were made, each as the walk
    // of the list reaches it, rather than in the triggers' order once the list is gone: the allocator frees
    // blocks in the order made at less cost.
    triggerTable = TriggerTable();
}

void ModuleContent::setModuleRef(ModuleScript* module) {
    for (const ScriptValue& object : m_objects) {
        if (auto action = object.asAction()) {
            action->setModuleRef(module);
        } else if (auto function = object.asComponent()) {
            function->setModuleRef(module);
        }
    }
}

std::shared_ptr<quorvent::scripts::actions::Action> ModuleContent::find(std::string_view instance,
                                                                        std::string_view trigger) const {
    return triggerTable.find(instance, trigger);
}

} // namespace quorvent::standard::scripts::components
