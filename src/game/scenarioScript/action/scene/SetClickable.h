#pragma once

#include "game/scenarioScript/action/scene/EntitiesSwitch.h"

namespace scenarioScript::action::scene {

// Makes the named entities clickable or not (their Interactive component's enable).
class SetClickable : public EntitiesSwitch {
public:
    SetClickable();

protected:
    bool apply(const std::string& name, quorvent::core::entity::Entity& entity, bool flag) override;
};

} // namespace scenarioScript::action::scene
