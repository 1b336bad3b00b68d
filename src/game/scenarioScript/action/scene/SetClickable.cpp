/*
 * Supplies the per-entity step of the base class's loop: the flag is written to the Interactive
 * component, and an entity without one is warned about and returns false, so no "clickable" mark
 * is raised for it.
 */
#include "game/scenarioScript/action/scene/SetClickable.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/interaction/components/Interactive.h"

namespace scenarioScript::action::scene {

SetClickable::SetClickable() : EntitiesSwitch("SetClickable", "m_clickable", "clickable") {}

bool SetClickable::apply(const std::string& name, quorvent::core::entity::Entity& entity, bool flag) {
    if (const auto component = entity.get<quorvent::standard::interaction::components::Interactive>()) {
        component->enable = flag;
        return true;
    }
    warn(name, "does not have an Interactive component");
    return false;
}

} // namespace scenarioScript::action::scene
