#pragma once

#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/tools/math/Point.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::factory {

// Assembles the entities of the isometric world from pooled components: levels, scenery, items,
// characters, the avatar, reference points, loaders and storers; and takes them apart again, giving the
// components back to the pools. New entities join the engine complete, at once, while autoLinkToEngine.
// Every creation may be overridden; the avatar is made through createNpc and every model through
// addCorrectDisplay, so overrides shape them too.
class EntityCreator {
public:
    using EntityPtr = std::shared_ptr<core::entity::Entity>;
    using Graph = standard::graph::core::Graph;
    using PointPtr = std::shared_ptr<tools::math::Point>;

    static constexpr const char* defaultAvatarName = "Avatar";
    static constexpr const char* defaultLoaderName = "easy-loader";

    // Without an asset store the global one serves.
    EntityCreator(core::Engine* engine, std::shared_ptr<model::ModelComponentFactory> modelFactory,
                  assets::Assets* assets = nullptr);
    EntityCreator(const EntityCreator&) = delete;
    EntityCreator& operator=(const EntityCreator&) = delete;
    virtual ~EntityCreator() = default;

    std::shared_ptr<model::ModelComponentFactory> modelFactory;
    bool autoLinkToEngine = true;

    // Gives back the components this creator pools; they stay on the entity until it is released.
    virtual void releaseComponents(core::entity::Entity& entity);
    // Takes the entity out of the engine holding it first, then gives its components and itself back.
    // Destroying an entity already destroyed is logged and does nothing: the pool keeps it once.
    virtual void destroy(const EntityPtr& entity);
    // Logs and answers true when the entity was destroyed already: it waits in the pool.
    static bool destroyedAlready(const core::entity::Entity& entity);
    // A loader that fills only the device cache; it answers to the class AssetsLoader.
    virtual EntityPtr createStorer(std::vector<std::string> files, std::optional<std::string> baseUrl, bool useCache,
                                   std::optional<assets::AssetsType> assetType,
                                   std::optional<std::string> name = std::nullopt);
    virtual EntityPtr createRefPoint(std::string_view name, double x, double y);
    // A character walks on graph at speed 150.
    virtual EntityPtr createNpc(std::string_view name, double x, double y, double angle, double scaleX, double scaleY,
                                double depth, const std::shared_ptr<Graph>& graph, std::string_view modelName,
                                bool interactive, bool clickable);
    virtual EntityPtr createLoader(std::vector<std::string> files, std::optional<std::string> baseUrl, bool useCache,
                                   std::optional<assets::AssetsType> assetType,
                                   std::optional<std::string> name = std::nullopt);
    // The level holding the scene file stored as raw text under file; null, logged, when there is none or
    // it is no XML.
    virtual EntityPtr createLevel(std::string_view name, std::string_view file, bool needTopViewResource);
    virtual EntityPtr createItem(std::string_view name, double x, double y, double angle, double scaleX, double scaleY,
                                 double depth, std::string_view modelName, bool interactive, bool clickable);
    // Scenery with its depth line: the points are the line's own.
    virtual EntityPtr createBg(std::string_view name, double x, double y, double scaleX, double scaleY, double depth,
                               const std::vector<PointPtr>& depthPoints, std::string_view modelName, bool interactive,
                               bool clickable);
    // A character named "Avatar" without graph that walks where the pointer is released.
    virtual EntityPtr createAvatar(std::string_view modelName);
    // Names the model on the entity, then, when the library holds it, adds its display and animation
    // with these scales and makes the entity drawn.
    virtual void addCorrectDisplay(core::entity::Entity& entity, double scaleX, double scaleY,
                                   std::string_view modelName);

protected:
    // Adds the entity to the engine while autoLinkToEngine; returns it.
    EntityPtr link(EntityPtr entity) const;
    // A white glow as the entity's highlight and an interaction component, enabled when clickable.
    static void addClickable(core::entity::Entity& entity, bool clickable);

    core::Engine* m_engine;
    assets::Assets* m_assets;
};

} // namespace quorvent::iso::factory
