#pragma once

#include "platform/display/Fwd.h"
#include "platform/utils/Fwd.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/factory/Fwd.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/scene/SceneFile.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/tools/math/Rectangle.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::scene::components {

// One scene, held by its level entity: the scene file, read once by prepare into the projection, the
// graphs, the declared and used models and the entity items; then its entities, made by create through
// the entity creator and destroyed by dispose, as often as the scene is entered and left.
class Scene {
public:
    using EntityPtr = std::shared_ptr<core::entity::Entity>;
    using Graph = standard::graph::core::Graph;

    // A null document is logged (tag "assets"); prepare then fails. `source`, the level file the document was
    // read from, lets what prepare finds wrong name its file and line.
    Scene(std::string name, std::shared_ptr<const pugi::xml_document> xml, bool needTopViewResource = false,
          std::shared_ptr<const platform::utils::SourceText> source = nullptr);

    // The top-view model's path; empty unless a top-view scene found one.
    std::string topViewResourcePath;
    // Made by create, in the order of the file; empty after dispose.
    std::vector<EntityPtr> sceneEntities;
    // Made by prepare.
    std::shared_ptr<SceneParameters> params;
    std::string name;
    // Made by prepare; owns the graphs that walkers of the scene route on.
    std::shared_ptr<standard::graph::core::GraphManager> graphs;
    bool alreadyPrepared = false;

    // Reads the file, again from the start when called again. False, logged, without a document or
    // without its "xml" element.
    bool prepare();
    // Starts loading the used models that are not in the library yet: archives first, in the order they
    // were first used, then the others, latest used first. Whether any load was started.
    bool loadUsedModels(model::ModelLoaderFactory& factory) const;
    // Makes the scene's entities in file order; places the avatar, when given, where an "Avatar" item says.
    void create(factory::EntityCreator& creator, const EntityPtr& avatar = nullptr);
    // Destroys the scene's entities through the creator. Everything read by prepare stays.
    void dispose(factory::EntityCreator& creator);
    // Each of the entity's position, display scales, depth and path that it has.
    static void refreshAvatar(core::entity::Entity& entity, double x, double y, double angle, double scaleX,
                              double scaleY, double depth, const std::shared_ptr<Graph>& graph);
    // The box of the still, visible images of the scene's entities; (0, 0, 0, 0) when there is none.
    tools::math::Rectangle computeLimits() const;
    // Marks the declared model of that id used; an unknown id is ignored.
    void addToUsed(std::string_view id);

    // Appends the scene as an element "xml" to parent, from its live entities: the graph named graphName
    // is written as "graph". Characters stay characters and avatar places stay, so the written file reads
    // back to this scene.
    pugi::xml_node toXml(pugi::xml_node parent, std::string_view graphName = "graph") const;
    // The item an entity is written as, none when it is written as nothing.
    static std::optional<SceneFile::EntityItem> getRefPointItem(const core::entity::Entity& entity);
    static std::optional<SceneFile::EntityItem> getBackgroundItem(const core::entity::Entity& entity);
    static std::optional<SceneFile::EntityItem> getInstanceItem(const core::entity::Entity& entity);

    // The file names of the declared, or used, models, latest declared, or used, first.
    std::vector<std::string> getModelsNamesList() const;
    std::vector<std::string> getUsedModelsNamesList() const;
    // Latest declared first.
    const std::vector<model::ModelXmlData>& getModelsData() const { return m_file.models; }
    std::vector<std::string> getSceneEntitiesName() const;
    // None when the entity shows no model.
    static std::optional<std::string> getEntityModelName(const core::entity::Entity& entity);
    // The graphs drawn for debugging; empty before prepare.
    std::vector<std::shared_ptr<platform::display::Sprite>> debugShowGraph(
        const standard::camera::Camera* camera) const;

private:
    // The entity; warned of, with the level file and the model, when it was made without a picture.
    EntityPtr drawn(EntityPtr entity, const std::string& modelId) const;

    std::shared_ptr<const pugi::xml_document> m_xml;
    std::shared_ptr<const platform::utils::SourceText> m_source;
    bool m_needTopViewResouce;
    SceneFile m_file;
};

} // namespace quorvent::iso::scene::components
