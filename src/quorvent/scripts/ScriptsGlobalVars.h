#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/Fwd.h"
#include "quorvent/scripts/GlobalVarData.h"
#include "quorvent/scripts/ScriptValue.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::scripts {

// The values a project declares for all its modules, in file order: made from the value classes the
// file names, found by id or by name (the first entry wins).
class ScriptsGlobalVars {
public:
    // The controller, when there is one, must outlive the table.
    explicit ScriptsGlobalVars(ScriptLogController* logController = nullptr);
    virtual ~ScriptsGlobalVars() = default;

    virtual void setGlobalVarByName(std::string_view name, const ScriptValue& value);
    virtual void setGlobalVarById(std::string_view id, const ScriptValue& value);
    virtual void reinitAllGlobalVar();
    // One `Object` element; a descriptor that names no value class is skipped.
    virtual void parseOne(const pugi::xml_node& object);
    // Every `Object` child, in order.
    virtual void parse(const pugi::xml_node& element);
    virtual const std::vector<GlobalVarData>& getGlobalVars() const { return m_globalVars; }
    virtual std::shared_ptr<Component> getByName(std::string_view name) const;
    virtual std::shared_ptr<Component> getById(std::string_view id) const;
    virtual void dispose();

private:
    const GlobalVarData* find(std::optional<std::string> GlobalVarData::*field, std::string_view key) const;

    ScriptLogController* m_logControllerRef;
    std::vector<GlobalVarData> m_globalVars;
};

} // namespace quorvent::scripts
