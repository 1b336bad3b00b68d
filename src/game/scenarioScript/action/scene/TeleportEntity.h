#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionString/Fwd.h"
#include "quorvent/tools/math/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace scenarioScript::action::scene {

// Moves an entity at once to a point, or to the feet of another entity ((0, 0), with a warning, when that
// entity cannot be used), and gives it the scene's depth there. Completes at once.
class TeleportEntity : public quorvent::scripts::actions::Action {
public:
    TeleportEntity();

    // 0: the name of the entity to move (a text function); 1: a point function, or a text function naming
    // the target entity, kept as given.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

private:
    // None, after an error line, when the target cannot be read at all.
    std::optional<quorvent::tools::math::Point> getTargetCoords() const;
    static void refreshEntity(quorvent::core::entity::Entity& entity, const quorvent::tools::math::Point& target);

    std::shared_ptr<quorvent::scripts::functionString::StringFunction> m_entityName;
    std::optional<quorvent::scripts::ScriptValue> m_coords;
};

} // namespace scenarioScript::action::scene
