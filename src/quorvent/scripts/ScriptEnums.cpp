#include "quorvent/scripts/ScriptEnums.h"

#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/XmlAttribute.h"
#include "quorvent/scripts/enums/EnumTypes.h"

namespace quorvent::scripts {

ScriptEnums::ScriptEnums(ScriptLogController* logController) : m_logControllerRef(logController) {}

void ScriptEnums::parse(const pugi::xml_node& element) {
    for (const pugi::xml_node& object : element.children("Object")) {
        auto type = enums::EnumTypes::global().get(object.attribute("descriptor").value());
        if (type == nullptr) {
            continue;
        }
        auto value = std::make_shared<enums::EnumVal>(std::move(type));
        m_idClassMap.insert_or_assign(object.attribute("id").value(), value);
        value->setParameter(0, ScriptValue(XmlAttribute::text(object, "value")));
        if (m_logControllerRef != nullptr) {
            m_logControllerRef->setLogCallbackTo(value);
        }
        m_nameClassMap.insert_or_assign(object.attribute("name").value(), std::move(value));
    }
}

std::shared_ptr<enums::EnumVal> ScriptEnums::find(const Map& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

std::shared_ptr<enums::EnumVal> ScriptEnums::getByName(std::string_view name) const {
    return find(m_nameClassMap, name);
}

std::shared_ptr<enums::EnumVal> ScriptEnums::get(std::string_view id) const {
    return find(m_idClassMap, id);
}

void ScriptEnums::dispose() {
    m_nameClassMap = {};
    m_idClassMap = {};
}

} // namespace quorvent::scripts
