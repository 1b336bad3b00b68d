#include "quorvent/scripts/Component.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/container/ClassKey.h"

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace quorvent::scripts {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

std::string Component::toString() const {
    return "";
}

std::int32_t Component::toInt() const {
    return 1;
}

double Component::toFloat() const {
    return 0;
}

bool Component::toBool() const {
    return true;
}

void Component::setParameter(std::int32_t, const ScriptValue&) {}

void Component::setNodeId(std::optional<std::string> id) {
    m_nodeId = std::move(id);
}

void Component::setModuleRef(ModuleScript* module) {
    moduleRef = module;
}

void Component::setLogCallBack(log::LogCallBack callBack) {
    m_logCallBack = std::move(callBack);
    canLogMe = true;
}

log::SeNodeLogData Component::serializeMe(const std::string& step) const {
    if (moduleRef == nullptr || moduleRef->projectRef == nullptr) {
        throw std::logic_error("no module and project to log under");
    }
    NodeData data;
    addNodeData(data);
    return log::SeNodeLogData(this, moduleRef->projectRef->name, moduleRef->name, "Component", getLogName(), "", "",
                              step, std::move(data));
}

void Component::parametersError(std::int32_t index, const ScriptValue& value) const {
    Monitoring::log(Criticality::error,
                    formatText("ERROR in component type : {}setParameter() => Invalid index : {} --- value : {}",
                               log::SeNodeLogData::classText(this), index, value.toText()),
                    "script", "", "");
}

void Component::logMe(const std::string& step) const {
    if (!m_logCallBack) {
        return;
    }
    try {
        if (!canLogMe) {
            Monitoring::log(Criticality::info, formatText("Skip logging Component {}", getLogName()), "script", "", "");
            return;
        }
        if (m_logCallBack(serializeMe(step)).value_or(false)) {
            return;
        }
        warnLogFailure("Log callback failed");
    } catch (const std::exception& error) {
        warnLogFailure(error.what());
    } catch (...) {
        warnLogFailure("unknown error");
    }
}

ScriptValue Component::getValue() const {
    if (m_computing) {
        Monitoring::log(Criticality::error,
                        formatText("Script value {} is asked for its value while it computes it, so it gives its "
                                   "neutral value",
                                   platform::ecma::inQuotes(getLogName())),
                        "script", "", "");
        return neutralValue();
    }
    // Most objects have no log function: the log steps are then not even named.
    if (m_logCallBack) {
        logMe("beforeget");
    }
    // Made in place: no empty value assigned over.
    ScriptValue value = [this] {
        m_computing = true;
        const struct Computed {
            bool& computing;
            ~Computed() { computing = false; }
        } computed{m_computing};
        return specificGetValue();
    }();
    if (m_logCallBack) {
        logMe("afterget");
    }
    return value;
}

std::string Component::getLogName() const {
    return m_nodeId ? getClassName() + ":" + *m_nodeId : getClassName();
}

std::string Component::getClassName() const {
    return tools::container::classKeyOf(*this).name();
}

ScriptValue Component::specificGetValue() const {
    return nullptr;
}

ScriptValue Component::neutralValue() const {
    return nullptr;
}

void Component::addNodeData(NodeData& data) const {
    putField(data, "m_nodeId", m_nodeId ? ScriptValue(*m_nodeId) : ScriptValue());
}

void Component::putField(NodeData& data, const std::string& field, const ScriptValue& value) const {
    if (value.isNull() || value.isFunction()) {
        return;
    }
    // A plain action is listed by its name; anything else (value functions too) by its text form.
    const actions::Action* action = value.asAction().get();
    data[field] = action != nullptr && typeid(*action) == typeid(actions::Action) ? action->name : value.toText();
}

void Component::missingInput(std::string_view name) const {
    Monitoring::log(Criticality::error,
                    formatText("Script value {} has no input {}, so it gives its neutral value",
                               platform::ecma::inQuotes(getLogName()), name),
                    "script", "", "");
}

void Component::warnLogFailure(const std::string& reason) const {
    Monitoring::log(Criticality::warning,
                    formatText("Error when try to log Component \"{}\" : {}", getLogName(), reason), "script", "", "");
}

} // namespace quorvent::scripts
