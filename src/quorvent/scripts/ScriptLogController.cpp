#include "quorvent/scripts/ScriptLogController.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include <algorithm>
#include <utility>

namespace quorvent::scripts {

using monitoring::Criticality;
using monitoring::Monitoring;
using tools::container::ClassKey;

ScriptLogController::ScriptLogController(TriggerCallBack triggerCallBack, log::LogCallBack logCallBack,
                                         std::vector<ClassKey> loggable)
    : m_triggerCallBack(std::move(triggerCallBack)),
      m_loggable(loggable.begin(), loggable.end()),
      m_logCallBack(std::move(logCallBack)) {}

void ScriptLogController::authorize(ClassKey type) {
    if (std::ranges::find(m_loggable, type) != m_loggable.end()) {
        Monitoring::log(Criticality::warning,
                        platform::ecma::formatText(
                            "ABORTED - The Loggable checker has already the class [class {}] in the list", type.name()),
                        "LoggableChecker");
        return;
    }
    m_loggable.push_front(type);
}

void ScriptLogController::deauthorized(ClassKey type) {
    if (auto found = std::ranges::find(m_loggable, type); found != m_loggable.end()) {
        m_loggable.erase(found);
    }
    std::vector<std::shared_ptr<log::IScriptLoggable>> refused;
    for (const auto& logged : m_actualScriptLogged) {
        if (auto object = logged.lock(); object != nullptr && !isAuthorized(*object)) {
            refused.push_back(std::move(object));
        }
    }
    for (const auto& object : refused) {
        removeCbFor(*object);
    }
}

bool ScriptLogController::isAuthorized(const log::IScriptLoggable& object) const {
    return std::ranges::find(m_loggable, tools::container::classKeyOf(object)) != m_loggable.end();
}

void ScriptLogController::setLogCallbackTo(const std::shared_ptr<log::IScriptLoggable>& object) {
    if (object == nullptr || !isAuthorized(*object)) {
        return;
    }
    object->setLogCallBack(m_logCallBack);
    m_actualScriptLogged.push_front(object);
}

void ScriptLogController::removeCbFor(log::IScriptLoggable& object) {
    object.setLogCallBack(nullptr);
    std::erase_if(m_actualScriptLogged, [&object](const std::weak_ptr<log::IScriptLoggable>& logged) {
        const auto held = logged.lock();
        return held == nullptr || held.get() == &object;
    });
}

void ScriptLogController::logTrigger(const standard::scripts::components::ModuleScript& module,
                                     const std::string& instance, const std::string& trigger) {
    if (!m_triggerCallBack) {
        return;
    }
    const std::string project = module.projectRef != nullptr ? module.projectRef->name : std::string();
    m_triggerCallBack(project, module.name, instance, trigger);
}

} // namespace quorvent::scripts
