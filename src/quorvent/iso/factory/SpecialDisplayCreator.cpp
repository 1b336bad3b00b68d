/*
 * Makes text labels as entities whose display shows an image rendered by a Label component.
 * createLabel takes the entity, position and display from the Pool, fills them and adds the result
 * to the engine; createFollowingLabel builds on it and then attaches a Follow bound to the
 * target's components. destroy undoes this in the order engine, components, entity, and shares
 * EntityCreator's check for entities already in the pool.
 */
#include "quorvent/iso/factory/SpecialDisplayCreator.h"

#include "quorvent/core/Engine.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/label/components/Label.h"
#include "quorvent/iso/misc/components/Follow.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/container/Pool.h"

namespace quorvent::iso::factory {

using core::entity::Entity;
using depth::components::IsoDepth;
using model::ModelComponentFactory;
using standard::components::Display;
using standard::components::Position2d;
using tools::container::Pool;

SpecialDisplayCreator::SpecialDisplayCreator(core::Engine* engine) : m_engine(engine) {}

void SpecialDisplayCreator::releaseComponents(Entity& entity) {
    ModelComponentFactory::release<Display>(entity);
    ModelComponentFactory::release<Position2d>(entity, false);
}

void SpecialDisplayCreator::destroy(const EntityPtr& entity) {
    if (entity == nullptr || EntityCreator::destroyedAlready(*entity)) {
        return;
    }
    if (core::Engine* holder = entity->engine()) {
        holder->removeEntity(entity);
    }
    releaseComponents(*entity);
    Pool::release(entity);
}

SpecialDisplayCreator::EntityPtr SpecialDisplayCreator::createLabel(std::string_view name, std::string_view text,
                                                                    double depth) {
    auto entity = Pool::get<Entity>();
    entity->init(name);
    auto position = Pool::get<Position2d>();
    position->init(0, 0, 0);
    entity->add(position);
    auto label = std::make_shared<label::components::Label>(text);
    auto display = Pool::get<Display>();
    // The display gets the image as it is at this moment; after a change to the label,
    // updateDisplay makes a new Image object, which this display is not given here.
    display->init(label->updateDisplay());
    entity->add(display);
    entity->add(std::make_shared<IsoDepth>(depth));
    entity->add(label);
    if (m_engine != nullptr) {
        m_engine->addEntity(entity);
    }
    return entity;
}

SpecialDisplayCreator::EntityPtr SpecialDisplayCreator::createFollowingLabel(std::string_view name,
                                                                             const Entity& target,
                                                                             std::string_view text, double offsetX,
                                                                             double offsetY, double offsetDepth) {
    EntityPtr entity = createLabel(name, text, 0);
    if (entity == nullptr) {
        return nullptr;
    }
    // The target's position, depth and display are looked up once, now, so components it gains
    // later are not picked up here. The label's own depth of 0 is just a start value.
    entity->add(std::make_shared<misc::components::Follow>(target.get<Position2d>(), target.get<IsoDepth>(),
                                                           target.get<Display>(), offsetX, offsetY, offsetDepth));
    return entity;
}

} // namespace quorvent::iso::factory
