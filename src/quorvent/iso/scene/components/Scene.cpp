#include "quorvent/iso/scene/components/Scene.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/SourceScope.h"
#include "platform/utils/SourceText.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/ModelInfos.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/interaction/components/Interactive.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvent::iso::scene::components {

using core::entity::Entity;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using standard::components::Display;
using standard::components::ModelInfos;
using standard::components::Position2d;

namespace {

// The scene's own graph, the one characters and the avatar walk on.
constexpr const char* sceneGraph = "graph";

// Both flags of an item from the entity's interaction component.
template <class Item>
void readInteraction(const Entity& entity, Item& item) {
    const auto interactive = entity.get<standard::interaction::components::Interactive>();
    item.interactive = interactive != nullptr;
    item.clickable = interactive != nullptr && interactive->enable;
}

template <class Item>
void readPosition(const Entity& entity, Item& item) {
    if (const auto position = entity.get<Position2d>()) {
        item.x = position->coords->x;
        item.y = position->coords->y;
    }
}

template <class Item>
void readScales(const Entity& entity, Item& item) {
    if (const auto display = entity.get<Display>()) {
        item.scaleX = display->get_scaleX();
        item.scaleY = display->get_scaleY();
    }
}

} // namespace

Scene::Scene(std::string name_, std::shared_ptr<const pugi::xml_document> xml, bool needTopViewResource,
             std::shared_ptr<const platform::utils::SourceText> source)
    : name(std::move(name_)),
      m_xml(std::move(xml)),
      m_source(std::move(source)),
      m_needTopViewResouce(needTopViewResource) {
    if (m_xml == nullptr) {
        Monitoring::log(Criticality::error, formatText("Xml is null for scene \"{}\".", name), "assets");
    }
}

bool Scene::prepare() {
    if (m_xml == nullptr) {
        Monitoring::log(Criticality::error, formatText("Can't prepare scene \"{}\" missing xml.", name), "assets");
        return false;
    }
    params = std::make_shared<SceneParameters>();
    graphs = std::make_shared<standard::graph::core::GraphManager>();
    m_file = SceneFile();
    const platform::utils::SourceScope scope(*m_xml, m_source.get());
    if (m_needTopViewResouce && m_file.readTopView(*m_xml, name)) {
        topViewResourcePath = m_file.topViewPath;
    }
    if (!m_file.read(*m_xml, name, *params, *graphs)) {
        return false;
    }
    alreadyPrepared = true;
    return true;
}

bool Scene::loadUsedModels(model::ModelLoaderFactory& factory) const {
    std::vector<const model::ModelXmlData*> order;
    for (const model::ModelXmlData& model : m_file.usedModels()) {
        if (model.resource.find(".zip") != std::string::npos) {
            order.push_back(&model);
        }
    }
    const auto& used = m_file.usedModels();
    for (auto model = used.rbegin(); model != used.rend(); ++model) {
        if (model->resource.find(".zip") == std::string::npos) {
            order.push_back(&*model);
        }
    }
    bool started = false;
    for (const model::ModelXmlData* model : order) {
        started = factory.create(*model, true) || started;
    }
    return started;
}

void Scene::create(factory::EntityCreator& creator, const EntityPtr& avatar) {
    sceneEntities.clear();
    const std::shared_ptr<Graph> graph = graphs ? graphs->getGraph(sceneGraph) : nullptr;
    for (const SceneFile::EntityItem& entry : m_file.entities) {
        EntityPtr made = std::visit(
            [&](const auto& item) -> EntityPtr {
                using Item = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<Item, AvatarItem>) {
                    if (avatar) {
                        refreshAvatar(*avatar, item.x, item.y, item.angle, item.scaleX, item.scaleY, item.depth, graph);
                    }
                    return nullptr;
                } else if constexpr (std::is_same_v<Item, SceneryItem>) {
                    std::vector<std::shared_ptr<tools::math::Point>> points;
                    for (const tools::math::Point& point : item.points) {
                        points.push_back(std::make_shared<tools::math::Point>(point));
                    }
                    return drawn(creator.createBg(item.name, item.x, item.y, item.scaleX, item.scaleY, item.depth,
                                                  points, item.modelId, item.interactive, item.clickable),
                                 item.modelId);
                } else if constexpr (std::is_same_v<Item, RefPointItem>) {
                    return creator.createRefPoint(item.id, item.x, item.y);
                } else {
                    EntityPtr sprite =
                        item.type == SpriteItem::typeNpc
                            ? creator.createNpc(item.name, item.x, item.y, item.angle, item.scaleX, item.scaleY,
                                                item.depth, graph, item.modelId, item.interactive, item.clickable)
                            : creator.createItem(item.name, item.x, item.y, item.angle, item.scaleX, item.scaleY,
                                                 item.depth, item.modelId, item.interactive, item.clickable);
                    const auto display = sprite ? sprite->get<Display>() : nullptr;
                    if (display && !item.visible) {
                        display->visible = false;
                    }
                    return drawn(std::move(sprite), item.modelId);
                }
            },
            entry);
        if (made) {
            sceneEntities.push_back(std::move(made));
        }
    }
}

Scene::EntityPtr Scene::drawn(EntityPtr entity, const std::string& modelId) const {
    if (entity == nullptr || modelId.empty() || entity->get<Display>() != nullptr) {
        return entity;
    }
    const auto& models = m_file.usedModels();
    const auto model = std::ranges::find(models, modelId, &model::ModelXmlData::id);
    Monitoring::log(Criticality::warning,
                    formatText("{}: {} is not drawn: its model {} {}", m_source ? inQuotes(m_source->name()) : name,
                               inQuotes(entity->name()), inQuotes(modelId),
                               model != models.end() ? formatText("did not load from {}", inQuotes(model->fullPath))
                                                     : std::string("is not declared in the level")),
                    "scene");
    return entity;
}

void Scene::dispose(factory::EntityCreator& creator) {
    const std::vector<EntityPtr> entities = std::exchange(sceneEntities, {});
    for (const EntityPtr& entity : entities) {
        creator.destroy(entity);
    }
}

void Scene::refreshAvatar(Entity& entity, double x, double y, double angle, double scaleX, double scaleY, double depth,
                          const std::shared_ptr<Graph>& graph) {
    if (const auto position = entity.get<Position2d>()) {
        position->setCoords(x, y);
        position->set_angle(angle);
    }
    if (const auto display = entity.get<Display>()) {
        display->setScales(scaleX, scaleY);
    }
    if (const auto isoDepth = entity.get<depth::components::IsoDepth>()) {
        isoDepth->depth = depth;
    }
    if (const auto path = entity.get<motion::components::Path>()) {
        path->init(path->moveSpeed, graph);
    }
}

tools::math::Rectangle Scene::computeLimits() const {
    bool counted = false;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    for (const EntityPtr& entity : sceneEntities) {
        const auto display = entity->get<Display>();
        const auto position = entity->get<Position2d>();
        if (entity->has<motion::components::Path>() || !display || !position || !display->visible ||
            !display->getImage() || !display->getImage()->datas) {
            continue;
        }
        const Display::Image& image = *display->getImage();
        // A negative scale mirrors the image around the entity's position.
        const auto span = [](double at, double scale, double offset, double size) {
            const double near = at + scale * offset;
            const double far = near + size * scale;
            return scale >= 0 ? std::pair(near, far) : std::pair(far, near);
        };
        const auto [x0, x1] =
            span(position->coords->x, display->get_scaleX(), image.getRealOffsetX(), image.datas->getWidth());
        const auto [y0, y1] =
            span(position->coords->y, display->get_scaleY(), image.getRealOffsetY(), image.datas->getHeight());
        left = counted ? std::min(left, x0) : x0;
        right = counted ? std::max(right, x1) : x1;
        top = counted ? std::min(top, y0) : y0;
        bottom = counted ? std::max(bottom, y1) : y1;
        counted = true;
    }
    return {left, top, right - left, bottom - top};
}

void Scene::addToUsed(std::string_view id) {
    m_file.markUsed(id);
}

pugi::xml_node Scene::toXml(pugi::xml_node parent, std::string_view graphName) const {
    std::vector<SceneFile::EntityItem> items;
    for (const SceneFile::EntityItem& item : m_file.entities) {
        if (std::holds_alternative<AvatarItem>(item)) {
            items.push_back(item);
        }
    }
    for (const EntityPtr& entity : sceneEntities) {
        std::optional<SceneFile::EntityItem> item;
        if (entity->has<depth::components::LineBreakDepth>()) {
            item = getBackgroundItem(*entity);
        } else if (entity->has<standard::components::RefPoint>()) {
            item = getRefPointItem(*entity);
        } else {
            item = getInstanceItem(*entity);
        }
        if (item) {
            items.push_back(std::move(*item));
        }
    }
    SceneParameters noProjection;
    standard::graph::core::GraphManager noGraphs;
    return m_file.write(parent, params ? *params : noProjection, graphs ? *graphs : noGraphs, items, graphName);
}

std::optional<SceneFile::EntityItem> Scene::getRefPointItem(const Entity& entity) {
    RefPointItem point;
    point.id = entity.name();
    readPosition(entity, point);
    return point;
}

std::optional<SceneFile::EntityItem> Scene::getBackgroundItem(const Entity& entity) {
    const auto line = entity.get<depth::components::LineBreakDepth>();
    const std::optional<std::string> model = getEntityModelName(entity);
    if (!line || !model) {
        return std::nullopt;
    }
    SceneryItem scenery;
    scenery.name = entity.name();
    scenery.modelId = *model;
    readPosition(entity, scenery);
    scenery.depth = line->getDepth();
    for (const auto& point : line->getDepthPoints()) {
        scenery.points.push_back(*point);
    }
    readInteraction(entity, scenery);
    readScales(entity, scenery);
    return scenery;
}

std::optional<SceneFile::EntityItem> Scene::getInstanceItem(const Entity& entity) {
    const std::optional<std::string> model = getEntityModelName(entity);
    if (!model) {
        return std::nullopt;
    }
    SpriteItem sprite;
    sprite.name = entity.name();
    sprite.modelId = *model;
    // A walker is a character: written as one, it reads back as one.
    sprite.type = entity.has<motion::components::Path>() ? SpriteItem::typeNpc : SpriteItem::typeItem;
    const auto animated = entity.get<animation::components::Animated>();
    if (animated && animated->animation) {
        sprite.defaultAnim = animated->animation->getAnimName();
    }
    readPosition(entity, sprite);
    if (const auto position = entity.get<Position2d>()) {
        sprite.angle = position->get_angle();
    }
    if (const auto isoDepth = entity.get<depth::components::IsoDepth>()) {
        sprite.depth = isoDepth->depth;
    }
    readScales(entity, sprite);
    readInteraction(entity, sprite);
    if (const auto display = entity.get<Display>()) {
        sprite.visible = display->visible;
    }
    return sprite;
}

std::vector<std::string> Scene::getModelsNamesList() const {
    std::vector<std::string> names;
    for (const model::ModelXmlData& model : m_file.models) {
        names.push_back(model.resource);
    }
    return names;
}

std::vector<std::string> Scene::getUsedModelsNamesList() const {
    std::vector<std::string> names;
    const auto& used = m_file.usedModels();
    for (auto model = used.rbegin(); model != used.rend(); ++model) {
        names.push_back(model->resource);
    }
    return names;
}

std::vector<std::string> Scene::getSceneEntitiesName() const {
    std::vector<std::string> names;
    for (const EntityPtr& entity : sceneEntities) {
        names.push_back(entity->name());
    }
    return names;
}

std::optional<std::string> Scene::getEntityModelName(const Entity& entity) {
    const auto infos = entity.get<ModelInfos>();
    return infos ? std::optional(infos->modelName) : std::nullopt;
}

std::vector<std::shared_ptr<platform::display::Sprite>> Scene::debugShowGraph(
    const standard::camera::Camera* camera) const {
    if (!graphs || !params) {
        return {};
    }
    return graphs->showGraphs(*params, camera);
}

} // namespace quorvent::iso::scene::components
