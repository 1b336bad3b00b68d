#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/iso/motion/components/Fwd.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionBool/Fwd.h"
#include "quorvent/signals/ScopedConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace scenarioScript::action::scene {

// Walks the avatar up to an entity: to a point 80 scene units short of the entity's feet, on the avatar's
// side. The walk is locked and the pointer clicks nothing until it ends. Completes on arrival (after the
// on-arrive action, when given), when the path takes another target (after the on-change action, when
// given), or when the avatar leaves the engine; every ending gives the pointer back.
class MoveAvatar : public quorvent::scripts::actions::Action {
public:
    static constexpr double distanceToDestination = 80;

    MoveAvatar();

    // 0: the destination entity's name (a text function, kept as given); 1: the on-arrive action; 2: the
    // on-change action.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

private:
    void initLock();
    // The avatar's destination entity, or null after its error line.
    std::shared_ptr<quorvent::core::entity::Entity> destination();
    void onFinished();
    void onChange();
    void onEntityRemoved(std::shared_ptr<quorvent::core::entity::Entity> entity);
    // Ends the walk: the pointer back when the walk held it, then the on-arrive action or the completion.
    void finish();
    void stopListening();
    // Completes when the action completes, after running it; at once without one.
    void completeAfter(const std::shared_ptr<quorvent::scripts::actions::Action>& action);
    [[nodiscard]] bool lockMove() const;

    std::optional<quorvent::scripts::ScriptValue> m_destination;
    std::shared_ptr<quorvent::scripts::actions::Action> m_onArrive;
    std::shared_ptr<quorvent::scripts::actions::Action> m_onChange;
    std::shared_ptr<quorvent::iso::motion::components::Path> m_path;
    // The mark raised for a scripted play when the walk has arrived: "arrived:<destination>".
    std::string m_arrived;
    std::shared_ptr<quorvent::scripts::functionBool::BoolFunction> m_lockMove;
    quorvent::signals::ScopedConnection m_changed;
    quorvent::signals::ScopedConnection m_finished;
    quorvent::signals::ScopedConnection m_removed;
};

} // namespace scenarioScript::action::scene
