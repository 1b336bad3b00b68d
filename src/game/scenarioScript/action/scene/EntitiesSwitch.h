#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionBool/Fwd.h"
#include "quorvent/scripts/functionString/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenarioScript::action::scene {

// What SetClickable and ShowEntities share: a list of entity names (index 0) and a flag (index 1, true when
// absent) applied to each named entity in turn. A name that names no entity is warned about and the next
// one is processed; the action completes at once after the last name. Each entity switched on raises the mark
// "<mark>:<name>" for a scripted play.
class EntitiesSwitch : public quorvent::scripts::actions::Action {
public:
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;

protected:
    // The flag is logged under its own field name.
    EntitiesSwitch(std::string shortName, std::string flagField, std::string mark);

    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;
    // Applies the flag to the entity found under that name; false when the entity has nothing to switch.
    virtual bool apply(const std::string& name, quorvent::core::entity::Entity& entity, bool flag) = 0;
    static void warn(const std::string& name, const std::string& what);

private:
    std::optional<std::vector<std::shared_ptr<quorvent::scripts::functionString::StringFunction>>> m_entityNames;
    std::shared_ptr<quorvent::scripts::functionBool::BoolFunction> m_flag;
    std::string m_flagField;
    std::string m_mark;
};

} // namespace scenarioScript::action::scene
