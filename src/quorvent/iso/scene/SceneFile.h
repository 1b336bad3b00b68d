#pragma once

#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/scene/AvatarItem.h"
#include "quorvent/iso/scene/RefPointItem.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/iso/scene/SceneryItem.h"
#include "quorvent/iso/scene/SpriteItem.h"
#include "quorvent/standard/graph/core/Fwd.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvent::iso::scene {

// The contents of one scene file: projection, declared models, graphs and entity items. Reading never
// throws: a broken item is logged (tag "scene") and left out, the rest of the file is read.
class SceneFile {
public:
    using EntityItem = std::variant<AvatarItem, SceneryItem, SpriteItem, RefPointItem>;
    using GraphManager = standard::graph::core::GraphManager;

    // Far above any scene of the game; a file declaring more is refused whole, before anything is made.
    static constexpr std::size_t maxEntities = 50000;
    static constexpr std::size_t maxModels = 5000;

    // Reads the first top-level "xml" element of the document: the projection into parameters, the
    // graph items into graphs, the models and the entity items into this. False, logged, when the
    // document has no "xml" element or declares more entity items or models than the caps. A model whose resource or
    // descriptor path is absolute, climbs out with "..", or names a scheme or drive is left out, logged with its id.
    bool read(const pugi::xml_node& document, std::string_view sceneName, SceneParameters& parameters,
              GraphManager& graphs);
    // Only for a top-view scene: the first top-level "model" with a "TopSwfPath" becomes a declared and
    // used model and the top-view resource path. False, logged, when there is none or its path is refused
    // as a model's would be.
    bool readTopView(const pugi::xml_node& document, std::string_view sceneName);
    // Appends the scene as an element "xml" to parent: projection, models oldest first (but the top-view one),
    // the items in their order, then the graph of that name written as "graph" when graphs hold one.
    pugi::xml_node write(pugi::xml_node parent, const SceneParameters& parameters, GraphManager& graphs,
                         const std::vector<EntityItem>& items, std::string_view graphName = "graph") const;
    // The same with the entity items read from the file.
    pugi::xml_node write(pugi::xml_node parent, const SceneParameters& parameters, GraphManager& graphs,
                         std::string_view graphName = "graph") const;

    // Declared models, newest first: of two with one id, the later declared is found.
    const model::ModelXmlData* findModel(std::string_view id) const;
    // The declared models that an item names in its "modelID", each once, in order of first use.
    const std::vector<model::ModelXmlData>& usedModels() const { return m_usedModels; }
    // Marks the latest declared model of that id used, once; an id no model bears is ignored.
    void markUsed(std::string_view id);

    std::vector<model::ModelXmlData> models;
    std::vector<EntityItem> entities;
    std::string topViewPath;

private:
    static bool withinCaps(const pugi::xml_node& xml, std::string_view sceneName);
    void declareModel(const pugi::xml_node& item, std::string_view sceneName);
    void readProjection(const pugi::xml_node& item, SceneParameters& parameters) const;
    void readEntity(const pugi::xml_node& item);
    static void writeProjection(pugi::xml_node xml, const SceneParameters& parameters);
    static void writeGraph(pugi::xml_node xml, GraphManager& graphs, std::string_view graphName);

    std::vector<model::ModelXmlData> m_usedModels;
};

} // namespace quorvent::iso::scene
