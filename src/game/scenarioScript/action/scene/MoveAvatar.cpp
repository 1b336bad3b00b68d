/*
 * Starts a walk on the avatar's Path component and then waits for signals. executeSpecific checks
 * the avatar, its components and the destination, computes a stopping point, and completes at once
 * if any of these fails or the path refuses the target. Otherwise three connections are left open:
 * path changed, path finished and entity removed. The first that concerns the avatar closes all
 * three, so one walk has one ending. A follow-up action, when given, runs before this action
 * completes.
 */
#include "game/scenarioScript/action/scene/MoveAvatar.h"

#include "game/Application.h"
#include "game/util/PivotUtil.h"
#include "platform/app/ScriptMarks.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/tools/math/Point.h"

#include <string>

namespace scenarioScript::action::scene {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::core::entity::Entity;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::signals::ScopedConnection;
using quorvent::standard::components::Position2d;
using quorvent::tools::math::Point;

namespace {

void logEntityError(const std::string& message) {
    Monitoring::log(Criticality::error, message, "script", "entity");
}

quorvent::iso::IsoEsm& world() {
    return *Application::global->skerrowinEngine;
}

} // namespace

MoveAvatar::MoveAvatar() : Action("MoveAvatar") {}

void MoveAvatar::setParameter(std::int32_t index, const ScriptValue& value) {
    switch (index) {
        case 0:
            m_destination = value;
            break;
        case 1:
            m_onArrive = value.objectAs<Action>();
            break;
        case 2:
            m_onChange = value.objectAs<Action>();
            break;
        default:
            parametersError(index, value);
    }
}

// Sets the lock to true at each run. Until the first run m_lockMove is null and lockMove answers
// false.
void MoveAvatar::initLock() {
    auto lock = std::make_shared<quorvent::scripts::functionBool::BoolValue>();
    lock->setValue(true);
    m_lockMove = lock;
}

bool MoveAvatar::lockMove() const {
    return m_lockMove != nullptr && m_lockMove->getValue().toTruth();
}

void MoveAvatar::executeSpecific() {
    initLock();
    const auto& avatar = Application::global->avatar;
    const std::string avatarName = avatar != nullptr ? avatar->name() : "null";
    // A missing avatar gives a null path as well, so the check below covers both cases and the
    // message then names "null".
    m_path = avatar != nullptr ? avatar->get<quorvent::iso::motion::components::Path>() : nullptr;
    if (m_path == nullptr) {
        logEntityError(
            formatText("Entity named {} does not have a Path component. MoveEntity finished.", inQuotes(avatarName)));
        completed.dispatch();
        return;
    }
    const auto position = avatar->get<Position2d>();
    if (position == nullptr) {
        logEntityError(formatText("Entity named {} does not have a Position2d component. MoveEntity finished.",
                                  inQuotes(avatarName)));
        completed.dispatch();
        return;
    }
    const auto target = destination();
    if (target == nullptr) {
        completed.dispatch();
        return;
    }
    // Works on a copy, so the destination entity is not moved. destination() has already made sure
    // that the Position2d exists.
    Point point = *target->get<Position2d>()->coords;
    util::PivotUtil::placeCoordsToFeet(point, *target);
    // Vector from the destination's feet towards the avatar, cut to a length of 80. With feet at
    // (300, 400) and the avatar at (300, 200) it is (0, -200), then (0, -1), then (0, -80), and
    // the walk ends at (300, 320). The length is 80 even for an avatar that stands nearer than
    // that.
    Point offset = *position->coords;
    offset.subtract(point).normalize().multiply(distanceToDestination);
    point.add(offset);
    const bool locked = lockMove();
    // A refusal comes before the pointer is disabled and the signals are connected, so there is
    // nothing to undo before completing.
    if (!m_path->setNewTarget(point.x, point.y, locked)) {
        logEntityError(formatText("Entity named {} cannot walk to ({}, {}) now. MoveEntity finished.",
                                  inQuotes(avatarName), point.x, point.y));
        completed.dispatch();
        return;
    }
    if (locked) {
        world().interactionSystem->pointerEnabled = false;
    }
    // The mark's text is built now because the destination entity is not kept until the arrival.
    m_arrived = "arrived:" + target->name();
    // Connected after setNewTarget, so a change signalled by that very call is not taken for an
    // interruption of this walk.
    m_changed = ScopedConnection(m_path->changed, {this, &MoveAvatar::onChange});
    m_finished = ScopedConnection(m_path->finished, {this, &MoveAvatar::onFinished});
    m_removed = ScopedConnection(world().engine->entityRemoved, {this, &MoveAvatar::onEntityRemoved});
}

std::shared_ptr<Entity> MoveAvatar::destination() {
    if (!m_destination) {
        missingInput("m_destination");
        return nullptr;
    }
    // The parameter is stored as a raw value, so its type is checked only here, and a value of
    // another kind can still be quoted in the error.
    const auto name =
        std::dynamic_pointer_cast<quorvent::scripts::functionString::StringFunction>(m_destination->asComponent());
    if (name == nullptr) {
        logEntityError(
            formatText("Destination {} is no text function. MoveEntity finished.", inQuotes(m_destination->toText())));
        return nullptr;
    }
    const std::string destinationName = name->getValue().toText();
    auto entity = world().engine->getEntity(destinationName);
    if (entity == nullptr) {
        logEntityError(formatText("Can't find a destination entity named {} in scene. MoveEntity finished.",
                                  inQuotes(destinationName)));
        return nullptr;
    }
    if (entity->get<Position2d>() == nullptr) {
        logEntityError(formatText("Destination entity named {} doesn't have Position2d component. MoveEntity finished.",
                                  inQuotes(destinationName)));
        return nullptr;
    }
    return entity;
}

void MoveAvatar::onFinished() {
    // Disconnects before anything else runs: the follow-up action may itself set a new path target
    // or remove the avatar, and that must not end this walk twice.
    stopListening();
    platform::app::ScriptMarks::raise(m_arrived);
    finish();
}

void MoveAvatar::onChange() {
    stopListening();
    completeAfter(m_onChange);
}

// A walker out of the engine is walked no more: its path will not finish.
void MoveAvatar::onEntityRemoved(std::shared_ptr<Entity> entity) {
    // The signal reports any entity's removal; only the avatar's matters. This ending shares
    // finish with an arrival, so the on-arrive action runs here too, but no "arrived:" mark is
    // raised.
    if (entity == Application::global->avatar) {
        stopListening();
        finish();
    }
}

void MoveAvatar::finish() {
    // The pointer is enabled before the follow-up action runs, so an action that disables it again
    // has the last word.
    if (lockMove()) {
        world().interactionSystem->pointerEnabled = true;
    }
    completeAfter(m_onArrive);
}

void MoveAvatar::completeAfter(const std::shared_ptr<Action>& action) {
    if (action == nullptr) {
        completed.dispatch();
        return;
    }
    // Connected before execute, because an action may complete inside that call. addOnce keeps a
    // later run of the same action from completing this one again.
    action->completed.addOnce([this] { completed.dispatch(); });
    action->execute();
}

void MoveAvatar::stopListening() {
    m_changed.disconnect();
    m_finished.disconnect();
    m_removed.disconnect();
}

void MoveAvatar::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    if (m_destination) {
        putField(data, "m_destination", *m_destination);
    }
    putField(data, "m_onArrive", m_onArrive);
    putField(data, "m_onChange", m_onChange);
}

} // namespace scenarioScript::action::scene
