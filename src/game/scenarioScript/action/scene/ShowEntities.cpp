/*
 * Supplies the per-entity step of the base class's loop: the flag goes to the Display component's
 * visible, and an entity without that component is warned about and earns no "shown" mark.
 */
#include "game/scenarioScript/action/scene/ShowEntities.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/components/Display.h"

namespace scenarioScript::action::scene {

ShowEntities::ShowEntities() : EntitiesSwitch("ShowEntities", "m_show", "shown") {}

bool ShowEntities::apply(const std::string& name, quorvent::core::entity::Entity& entity, bool flag) {
    if (const auto component = entity.get<quorvent::standard::components::Display>()) {
        component->visible = flag;
        return true;
    }
    warn(name, "does not have a Display component");
    return false;
}

} // namespace scenarioScript::action::scene
