/*
 * Builds entities in a common pattern: take an Entity from the Pool and name it, add components,
 * some pooled and some freshly made, and finally pass it to link, which adds it to the engine if
 * allowed. Things with a model go through addCorrectDisplay, which decides whether they get their
 * scales and the Render marker. destroy runs the other way: out of the engine, components
 * released, then the entity itself, so that nothing still listed in the engine is handed out
 * again. The Pool is shared state reached through static calls, which is how destroyedAlready can
 * look there for an entity.
 */
#include "quorvent/iso/factory/EntityCreator.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/SourceText.h"
#include "platform/utils/TextPosition.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/iso/scene/components/Avatar.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/ModelInfos.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"
#include "quorvent/standard/interaction/components/GlowHighlight.h"
#include "quorvent/standard/interaction/components/Highlight.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/interaction/components/PointerMovement.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/AssetsStorer.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "quorvent/tools/container/Pool.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace quorvent::iso::factory {

using core::entity::Entity;
using model::ModelComponentFactory;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using standard::components::Position2d;
using standard::interaction::components::Interactive;
using standard::loading::components::AssetsLoader;
using standard::loading::components::Progress;
using tools::container::Pool;

namespace {

// Walking speed of characters, in scene units per second.
constexpr double npcSpeed = 150;

EntityCreator::EntityPtr pooledEntity(std::string_view name) {
    auto entity = Pool::get<Entity>();
    entity->init(name);
    return entity;
}

void addPosition(Entity& entity, double x, double y, double angle) {
    auto position = Pool::get<Position2d>();
    position->init(x, y, angle);
    entity.add(position);
}

void addProgress(Entity& entity) {
    auto progress = Pool::get<Progress>();
    progress->init(1, true);
    entity.add(progress);
}

} // namespace

// The engine and asset pointers are kept raw and must outlive this object. A null engine only
// switches off the linking in link, but modelFactory must be set before destroy or
// addCorrectDisplay runs, since both call it directly.
EntityCreator::EntityCreator(core::Engine* engine, std::shared_ptr<ModelComponentFactory> modelFactory_,
                             assets::Assets* assets)
    : modelFactory(std::move(modelFactory_)),
      m_engine(engine),
      m_assets(assets != nullptr ? assets : &assets::Assets::global()) {}

// Only pooled classes are named here; components made with make_shared, such as IsoDepth and
// Scene, simply go with their last owner.
void EntityCreator::releaseComponents(Entity& entity) {
    ModelComponentFactory::release<Interactive>(entity);
    ModelComponentFactory::release<Position2d>(entity, false);
    ModelComponentFactory::release<motion::components::Path>(entity);
    ModelComponentFactory::release<depth::components::LineBreakDepth>(entity);
    ModelComponentFactory::release<render::components::Render>(entity, false);
}

// Compares the address with those of the objects waiting in the pool for this class, so the cost
// grows with the stock. The answer holds for the moment only: once the pool hands the object out
// again, the same address counts as live.
bool EntityCreator::destroyedAlready(const Entity& entity) {
    const Pool::Stock& stock = Pool::getPool(tools::container::classKeyOf(entity));
    const void* address = &entity;
    if (std::ranges::none_of(stock, [address](const auto& kept) { return kept.get() == address; })) {
        return false;
    }
    Monitoring::log(Criticality::warning,
                    formatText("The entity {} is destroyed again: nothing is done", inQuotes(entity.name())), "entity",
                    "creator");
    return true;
}

void EntityCreator::destroy(const EntityPtr& entity) {
    if (entity == nullptr || destroyedAlready(*entity)) {
        return;
    }
    // Whoever added it, the engine must let go before its components are handed out again.
    if (core::Engine* holder = entity->engine()) {
        holder->removeEntity(entity);
    }
    // Both releases work on the components of the entity, so the entity itself goes back last;
    // released earlier, it could be handed out while still carrying them.
    releaseComponents(*entity);
    modelFactory->releaseComponents(*entity);
    Pool::release(entity);
}

EntityCreator::EntityPtr EntityCreator::createStorer(std::vector<std::string> files, std::optional<std::string> baseUrl,
                                                     bool useCache, std::optional<assets::AssetsType> assetType,
                                                     std::optional<std::string> name) {
    EntityPtr entity = pooledEntity(name.value_or(defaultLoaderName));
    // The explicit template argument registers the storer under AssetsLoader, so code that asks an
    // entity for its loader finds either kind; deduction would pick AssetsStorer instead.
    entity->add<AssetsLoader>(std::make_shared<standard::loading::components::AssetsStorer>(
        std::move(files), std::move(baseUrl), useCache, assetType));
    addProgress(*entity);
    return link(std::move(entity));
}

EntityCreator::EntityPtr EntityCreator::createRefPoint(std::string_view name, double x, double y) {
    EntityPtr entity = pooledEntity(name);
    addPosition(*entity, x, y, 0);
    entity->add(std::make_shared<standard::components::RefPoint>());
    return link(std::move(entity));
}

// Position, depth and path are in place before the model is added, and link comes last so that the
// engine receives a finished character. A null graph is accepted here and handed on to the path,
// as createAvatar does.
EntityCreator::EntityPtr EntityCreator::createNpc(std::string_view name, double x, double y, double angle,
                                                  double scaleX, double scaleY, double depth,
                                                  const std::shared_ptr<Graph>& graph, std::string_view modelName,
                                                  bool interactive, bool clickable) {
    EntityPtr entity = pooledEntity(name);
    addPosition(*entity, x, y, angle);
    entity->add(std::make_shared<depth::components::IsoDepth>(depth));
    auto path = Pool::get<motion::components::Path>();
    path->init(npcSpeed, graph);
    entity->add(path);
    addCorrectDisplay(*entity, scaleX, scaleY, modelName);
    if (interactive) {
        addClickable(*entity, clickable);
    }
    return link(std::move(entity));
}

EntityCreator::EntityPtr EntityCreator::createLoader(std::vector<std::string> files, std::optional<std::string> baseUrl,
                                                     bool useCache, std::optional<assets::AssetsType> assetType,
                                                     std::optional<std::string> name) {
    EntityPtr entity = pooledEntity(name.value_or(defaultLoaderName));
    entity->add(std::make_shared<AssetsLoader>(std::move(files), m_assets, std::move(baseUrl), useCache, assetType));
    addProgress(*entity);
    return link(std::move(entity));
}

EntityCreator::EntityPtr EntityCreator::createLevel(std::string_view name, std::string_view file,
                                                    bool needTopViewResource) {
    const std::optional<std::string> text = m_assets->getRawText(file);
    if (!text) {
        Monitoring::log(Criticality::error,
                        formatText("Level file \"{}\" not found in Assets for level \"{}\".", file, name), "entity",
                        "creator");
        return nullptr;
    }
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer parses a private copy, so the document stays valid after the local text is gone.
    // Text without any element, such as an empty file, counts as a parse failure too.
    const pugi::xml_parse_result parsed = document->load_buffer(text->data(), text->size());
    if (!parsed) {
        Monitoring::log(Criticality::error,
                        formatText("Can't parse \"{}\" file, reason : {}", file,
                                   platform::utils::TextPosition::xmlProblem(*text, parsed)),
                        "entity", "creator");
        return nullptr;
    }
    // The entity is taken from the pool only after both checks have passed, so the early returns
    // have nothing to give back.
    EntityPtr entity = pooledEntity(name);
    entity->add(std::make_shared<scene::components::Scene>(
        std::string(name), std::move(document), needTopViewResource,
        std::make_shared<const platform::utils::SourceText>(std::string(file), *text)));
    return link(std::move(entity));
}

EntityCreator::EntityPtr EntityCreator::createItem(std::string_view name, double x, double y, double angle,
                                                   double scaleX, double scaleY, double depth,
                                                   std::string_view modelName, bool interactive, bool clickable) {
    EntityPtr entity = pooledEntity(name);
    addPosition(*entity, x, y, angle);
    entity->add(std::make_shared<depth::components::IsoDepth>(depth));
    addCorrectDisplay(*entity, scaleX, scaleY, modelName);
    if (interactive) {
        addClickable(*entity, clickable);
    }
    return link(std::move(entity));
}

// The line works on the given Point objects themselves, and its setXoffset moves them, so two
// pieces of scenery must not share points.
EntityCreator::EntityPtr EntityCreator::createBg(std::string_view name, double x, double y, double scaleX,
                                                 double scaleY, double depth, const std::vector<PointPtr>& depthPoints,
                                                 std::string_view modelName, bool interactive, bool clickable) {
    EntityPtr entity = pooledEntity(name);
    addPosition(*entity, x, y, 0);
    auto line = Pool::get<depth::components::LineBreakDepth>();
    // x goes to both the position and the line so that the two start together, while y only places
    // the entity; the line uses depth instead. With x 100, depth 50 and scales 2 and 1, a local
    // point (10, 4) lies at (120, 54) in the scene.
    line->init(depthPoints, x, depth, scaleX, scaleY);
    entity->add(line);
    addCorrectDisplay(*entity, scaleX, scaleY, modelName);
    if (interactive) {
        addClickable(*entity, clickable);
    }
    return link(std::move(entity));
}

EntityCreator::EntityPtr EntityCreator::createAvatar(std::string_view modelName) {
    EntityPtr entity = createNpc(defaultAvatarName, 0, 0, 0, 1, 1, 0, nullptr, modelName, false, false);
    // createNpc can be overridden, and an override may answer null; the version here does not.
    if (entity == nullptr) {
        return nullptr;
    }
    // createNpc has already linked the entity, so with autoLinkToEngine on, these two components
    // reach it while it is in the engine.
    entity->add(std::make_shared<standard::interaction::components::PointerMovement>());
    entity->add(std::make_shared<scene::components::Avatar>());
    return entity;
}

void EntityCreator::addCorrectDisplay(Entity& entity, double scaleX, double scaleY, std::string_view modelName) {
    // Named even when the library lacks the model, so that the scene writer keeps the entity's model.
    entity.add(std::make_shared<standard::components::ModelInfos>(std::string(modelName)));
    // Without the model the entity is still kept, but it gets neither scales nor a Render, so it
    // is not drawn.
    if (!modelFactory->addComponents(entity, modelName)) {
        return;
    }
    if (const auto display = entity.get<standard::components::Display>()) {
        display->setScales(scaleX, scaleY);
    }
    entity.add(Pool::get<render::components::Render>());
}

// With linking off or no engine the entity is returned unattached, and adding it is left to the
// caller.
EntityCreator::EntityPtr EntityCreator::link(EntityPtr entity) const {
    if (autoLinkToEngine && m_engine != nullptr) {
        m_engine->addEntity(entity);
    }
    return entity;
}

void EntityCreator::addClickable(Entity& entity, bool clickable) {
    // Registered as Highlight, the base class, so lookups need not know which kind of highlight it
    // is.
    entity.add<standard::interaction::components::Highlight>(
        std::make_shared<standard::interaction::components::GlowHighlight>(0xFFFFFF, 8, 8));
    auto interactive = Pool::get<Interactive>();
    interactive->init();
    // A false value leaves the component in place but disabled, so it can be switched on later
    // without adding anything.
    interactive->enable = clickable;
    entity.add(interactive);
}

} // namespace quorvent::iso::factory
