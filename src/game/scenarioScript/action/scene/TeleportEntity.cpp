/*
 * Moves a named entity at once to a point or to another entity's feet. executeSpecific finds the
 * entity and checks that it has a position, getTargetCoords turns the second parameter into
 * coordinates, and refreshEntity writes them and updates the depth. Each failure is logged, and
 * the action completes within the call whatever the outcome.
 */
#include "game/scenarioScript/action/scene/TeleportEntity.h"

#include "game/Application.h"
#include "game/util/PivotUtil.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/functionPoint/PointFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/math/Point.h"

#include <string>
#include <string_view>

namespace scenarioScript::action::scene {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::ScriptValue;
using quorvent::standard::components::Position2d;
using quorvent::tools::math::Point;

namespace {

void logNpc(std::string_view criticality, const std::string& message) {
    Monitoring::log(criticality, message, "script", "npc");
}

std::shared_ptr<quorvent::core::entity::Entity> entityNamed(const std::string& name) {
    return Application::global->skerrowinEngine->engine->getEntity(name);
}

} // namespace

TeleportEntity::TeleportEntity() : Action("TeleportEntity") {}

void TeleportEntity::setParameter(std::int32_t index, const ScriptValue& value) {
    switch (index) {
        case 0:
            m_entityName = value.objectAs<quorvent::scripts::functionString::StringFunction>();
            break;
        case 1:
            // Kept as a raw value because it may hold a point function or a text function;
            // getTargetCoords tells them apart at run time.
            m_coords = value;
            break;
        default:
            parametersError(index, value);
    }
}

void TeleportEntity::executeSpecific() {
    // The second input is checked only when the first is present, so with both missing just the
    // entity name is reported.
    if (hasInput(m_entityName, "m_entityName") && hasInput(m_coords, "m_coords")) {
        const std::string name = m_entityName->getValue().toText();
        const auto entity = entityNamed(name);
        if (entity == nullptr) {
            logNpc(Criticality::error, formatText("Can't find an entity named {} in scene.", inQuotes(name)));
        } else if (entity->get<Position2d>() == nullptr) {
            logNpc(Criticality::warning,
                   formatText("Entity named {} doesn't have Position2d component, it cannot be teleport.",
                              inQuotes(name)));
        } else if (const auto target = getTargetCoords()) {
            // Without coordinates the entity stays where it is; the reason has been logged by
            // then.
            refreshEntity(*entity, *target);
        }
    }
    completed.dispatch();
}

// Needs m_coords to be set, which executeSpecific checks. A point is used as given, while an
// entity name is resolved to that entity's feet. No result means the teleport is dropped.
std::optional<Point> TeleportEntity::getTargetCoords() const {
    const auto function = m_coords->asComponent();
    if (std::dynamic_pointer_cast<quorvent::scripts::functionPoint::PointFunction>(function) != nullptr) {
        if (const auto point = function->getValue().asPoint()) {
            return *point;
        }
        logNpc(Criticality::error,
               formatText("The teleport point of {} is null. TeleportEntity ignored.", inQuotes(getLogName())));
        return std::nullopt;
    }
    if (std::dynamic_pointer_cast<quorvent::scripts::functionString::StringFunction>(function) == nullptr) {
        logNpc(Criticality::error,
               formatText("The teleport target {} is neither a point nor an entity name. TeleportEntity ignored.",
                          inQuotes(m_coords->toText())));
        return std::nullopt;
    }
    const std::string name = function->getValue().toText();
    const auto target = entityNamed(name);
    if (target == nullptr) {
        logNpc(Criticality::warning,
               formatText("Can't find a target entity named {} in scene, using (0;0) as teleport coords.",
                          inQuotes(name)));
        // A target that cannot be found still teleports the entity, to (0;0), unlike a null point
        // or a parameter of the wrong kind, which cancel the move.
        return Point(0, 0);
    }
    const auto position = target->get<Position2d>();
    if (position == nullptr) {
        logNpc(Criticality::warning,
               formatText("Target entity named {} doesn't have Position2d component, using (0;0) as teleport coords.",
                          inQuotes(name)));
        return Point(0, 0);
    }
    // The copy is shifted from the target's position to its feet, so the target entity itself does
    // not move.
    Point feet = *position->coords;
    util::PivotUtil::placeCoordsToFeet(feet, *target);
    return feet;
}

void TeleportEntity::refreshEntity(quorvent::core::entity::Entity& entity, const Point& target) {
    // Precondition: the entity has a Position2d, as checked in executeSpecific.
    entity.get<Position2d>()->setCoords(target.x, target.y);
    const auto depth = entity.get<quorvent::iso::depth::components::IsoDepth>();
    const auto& scene = Application::global->skerrowinEngine->sceneSystem->currentScene();
    // The position is already written at this point. An entity without IsoDepth, or a scene
    // without parameters, only keeps its depth as it was.
    if (depth == nullptr || scene == nullptr || scene->params == nullptr) {
        return;
    }
    // The scene's depth is looked up at the moved entity's own feet and not at its position.
    // Without this step it would keep the depth of the place it left and could be drawn in the
    // wrong order.
    Point feet = target;
    util::PivotUtil::placeCoordsToFeet(feet, entity);
    depth->depth = scene->params->findDepth(feet.x, feet.y);
}

void TeleportEntity::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_entityName", m_entityName);
    // The target is optional, so its field is left out when the parameter was not set.
    if (m_coords) {
        putField(data, "m_coords", *m_coords);
    }
}

} // namespace scenarioScript::action::scene
