#pragma once

#include "game/scenarioScript/action/scene/EntitiesSwitch.h"

namespace scenarioScript::action::scene {

// Shows or hides the named entities (their Display component's visible).
class ShowEntities : public EntitiesSwitch {
public:
    ShowEntities();

protected:
    bool apply(const std::string& name, quorvent::core::entity::Entity& entity, bool flag) override;
};

} // namespace scenarioScript::action::scene
