/*
 * Turns a scene document into models, entities, projection values and graphs, and writes them back
 * as XML. read() checks the caps, hands each item to a reader chosen by its genre, then goes
 * through the items again to mark the models they name. Models are kept newest first, an order
 * that lookup by id and writing both depend on. readTopView() puts its model at the front of the
 * same list. Neither reader clears the lists, so reading a second document into one object adds to
 * the first.
 */
#include "quorvent/iso/scene/SceneFile.h"

#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/iso/scene/SceneItemFields.h"
#include "quorvent/iso/scene/SceneXmlWriting.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"
#include "quorvent/tools/file/XmlContent.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quorvent::iso::scene {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using tools::file::XmlContent;
using tools::math::Point;

namespace {

constexpr std::string_view logFlag = "scene";

// The view points into the document's own text, so it must not outlive the document. An item
// without a genre gives an empty view, which matches none of the genres compared here.
std::string_view genreOf(const pugi::xml_node& item) {
    return item.attribute("genre").value();
}

// The number held by the item's first child element, whatever its name; none when the item has no child
// element or, logged, when that element has no content.
std::optional<double> firstChildNumber(const pugi::xml_node& item) {
    // Nodes that are not elements, such as text, are passed over.
    const pugi::xml_node child =
        item.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    if (!child) {
        return std::nullopt;
    }
    if (!child.first_child()) {
        Monitoring::log(Criticality::error,
                        formatText("Scene file: item \"{}\" field \"{}\" has no content{}", genreOf(item), child.name(),
                                   platform::utils::SourceScope::where(child)),
                        logFlag);
        return std::nullopt;
    }
    return SceneItemFields::readNumber(XmlContent::text(child.first_child()), child.name(), child);
}

// The item's x and y as a new point; none when either is absent or the item is broken.
std::shared_ptr<Point> originOf(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    const std::optional<double> x = fields.number("x");
    const std::optional<double> y = fields.number("y");
    // Half an origin is not used: given x = 10 and no y, the result is null and the caller leaves
    // the origin in the parameters as it was.
    if (!x || !y || fields.broken()) {
        return nullptr;
    }
    return std::make_shared<Point>(*x, *y);
}

// Why a path a scene file names may not be joined to the content folder or base address; none when it
// may. An empty path joins nothing: the loader refuses its kind itself.
std::optional<std::string> refusalOf(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // A null result means the path is accepted; otherwise it is the reason, to which the quoted
    // path is added for the log.
    if (const char* refusal = platform::filesystem::ConfinedPath::lexicalRefusal(path)) {
        return formatText("{} in {}", refusal, platform::ecma::inQuotes(path));
    }
    return std::nullopt;
}

void logDropped(const pugi::xml_node& item) {
    Monitoring::log(
        Criticality::error,
        formatText("Scene file: item \"{}\" left out{}", genreOf(item), platform::utils::SourceScope::where(item)),
        logFlag);
}

} // namespace

bool SceneFile::read(const pugi::xml_node& document, std::string_view sceneName, SceneParameters& parameters,
                     GraphManager& graphs) {
    const pugi::xml_node xml = document.child("xml");
    if (!xml) {
        Monitoring::log(Criticality::error, formatText("Scene file of \"{}\" has no \"xml\" element", sceneName),
                        logFlag);
        return false;
    }
    // Must come before the loop: a refused file then leaves the parameters, the graphs and this
    // object untouched.
    if (!withinCaps(xml, sceneName)) {
        return false;
    }
    for (const pugi::xml_node item : xml.children("item")) {
        const std::string_view genre = genreOf(item);
        if (genre == "Graph") {
            graphs.loadGraphs(item);
        } else if (genre == "Model") {
            declareModel(item, sceneName);
        } else {
            // Both calls are made for each remaining genre, and each ignores the genres it does
            // not handle. An item of an unknown genre therefore passes without a log entry.
            readProjection(item, parameters);
            readEntity(item);
        }
    }
    // Each id looked up once: a scene of many entities names few models.
    std::set<std::string, std::less<>> named;
    // A second pass is needed because an item may name a model declared further down, or one whose
    // id is declared again later. Marking during the first pass would miss the former and pick the
    // older model for the latter.
    for (const pugi::xml_node item : xml.children("item")) {
        const pugi::xml_node content = item.child("modelID").first_child();
        if (content && named.insert(XmlContent::text(content)).second) {
            markUsed(XmlContent::text(content));
        }
    }
    return true;
}

// Counts items by genre alone, so broken items and sprites that would make no entity count too.
// The caps are inclusive: 50000 entity items pass and 50001 are refused. A file over both caps is
// logged for its entities only.
bool SceneFile::withinCaps(const pugi::xml_node& xml, std::string_view sceneName) {
    std::size_t entityItems = 0;
    std::size_t modelItems = 0;
    for (const pugi::xml_node item : xml.children("item")) {
        const std::string_view genre = genreOf(item);
        modelItems += genre == "Model" ? 1 : 0;
        entityItems += genre == AvatarItem::genre || genre == SceneryItem::genre || genre == SpriteItem::genre ||
                               genre == RefPointItem::genre
                           ? 1
                           : 0;
    }
    // Returns false in every case, so a check can log and refuse in one statement.
    const auto refuse = [sceneName](std::size_t count, std::string_view what, std::size_t cap) {
        Monitoring::log(Criticality::error,
                        formatText("Scene file of \"{}\" refused: it declares {} {}, more than {}", sceneName,
                                   static_cast<double>(count), what, static_cast<double>(cap)),
                        logFlag);
        return false;
    };
    if (entityItems > maxEntities) {
        return refuse(entityItems, "entities", maxEntities);
    }
    if (modelItems > maxModels) {
        return refuse(modelItems, "models", maxModels);
    }
    return true;
}

bool SceneFile::readTopView(const pugi::xml_node& document, std::string_view sceneName) {
    // Each such element replaces the one before: the last one is the top view.
    pugi::xml_node model;
    for (const pugi::xml_node candidate : document.children("model")) {
        if (candidate.attribute("TopSwfPath")) {
            model = candidate;
        }
    }
    if (model) {
        const pugi::xml_attribute path = model.attribute("TopSwfPath");
        // Tested before any member changes, so a refused path leaves the models and topViewPath as
        // they were.
        if (const std::optional<std::string> refusal = refusalOf(path.value())) {
            Monitoring::log(Criticality::error,
                            formatText("Scene file of \"{}\": top view resource refused, {}{}", sceneName, *refusal,
                                       platform::utils::SourceScope::where(model)),
                            logFlag);
            return false;
        }
        topViewPath = path.value();
        // The name is what follows the last slash: "top/room.swf" gives "room.swf". Without a
        // slash, find_last_of returns npos, adding 1 wraps to 0, and the whole path is the name.
        const std::string name = topViewPath.substr(topViewPath.find_last_of('/') + 1);
        models.insert(models.begin(), model::ModelXmlData(name, "", topViewPath, name + topViewPath));
        // Being at the front, the new model is the one found for its id even if an older model
        // shares it.
        markUsed(models.front().id);
        return true;
    }
    Monitoring::log(Criticality::error, formatText("Wrong xml to load top view ressource for scene : {}", sceneName),
                    "assets");
    return false;
}

// Returns a pointer into the vector, valid only until models next changes; null when no model has
// the id. The first match is the latest declared, because new models go in at the front.
const model::ModelXmlData* SceneFile::findModel(std::string_view id) const {
    const auto found =
        std::find_if(models.begin(), models.end(), [id](const model::ModelXmlData& model) { return model.id == id; });
    return found == models.end() ? nullptr : &*found;
}

void SceneFile::declareModel(const pugi::xml_node& item, std::string_view sceneName) {
    model::ModelXmlData declared = model::ModelXmlData::fromXml(item);
    std::optional<std::string> refusal = refusalOf(declared.fullPath);
    // The descriptor path is examined only once the resource path has passed, so the log gives a
    // single reason.
    if (!refusal) {
        refusal = refusalOf(declared.xml);
    }
    if (refusal) {
        Monitoring::log(Criticality::error,
                        formatText("Scene file of \"{}\": model \"{}\" left out, {}{}", sceneName, declared.id,
                                   *refusal, platform::utils::SourceScope::where(item)),
                        logFlag);
        return;
    }
    // Inserting at the front lets a later declaration hide an earlier one: A then B are stored as
    // B, A. It also invalidates pointers obtained from findModel().
    models.insert(models.begin(), std::move(declared));
}

// A value that is missing or unreadable leaves the current parameter alone. Items are applied in
// file order, so a repeated genre sets its parameter again.
void SceneFile::readProjection(const pugi::xml_node& item, SceneParameters& parameters) const {
    const std::string_view genre = genreOf(item);
    if (genre == "Scale") {
        if (const std::optional<double> scale = firstChildNumber(item)) {
            parameters.setScale(*scale);
        }
    } else if (genre == "OrthoAngle") {
        if (const std::optional<double> angle = firstChildNumber(item)) {
            parameters.setOrthoAngle(*angle);
        }
    } else if (genre == "OrthoViewOrigin") {
        if (auto origin = originOf(item)) {
            parameters.setOrthoViewOrigin(std::move(origin));
        }
    } else if (genre == "TopViewOrigin") {
        if (auto origin = originOf(item)) {
            parameters.setTopViewOrigin(std::move(origin));
        }
    }
}

// Each branch returns once its item is dealt with. Leaving the chain without returning means a
// known genre whose reader gave no result, and only that case reaches the log at the end.
void SceneFile::readEntity(const pugi::xml_node& item) {
    const std::string_view genre = genreOf(item);
    if (genre == AvatarItem::genre) {
        if (auto avatar = AvatarItem::fromXml(item)) {
            entities.emplace_back(std::move(*avatar));
            return;
        }
    } else if (genre == SceneryItem::genre) {
        if (auto scenery = SceneryItem::fromXml(item)) {
            entities.emplace_back(std::move(*scenery));
            return;
        }
    } else if (genre == SpriteItem::genre) {
        if (auto sprite = SpriteItem::fromXml(item)) {
            // Any other type makes no entity, as the game has always read it.
            if (sprite->makesEntity()) {
                entities.emplace_back(std::move(*sprite));
            }
            // Also reached by a sprite that makes no entity, which is thus skipped without being
            // logged as broken.
            return;
        }
    } else if (genre == RefPointItem::genre) {
        entities.emplace_back(RefPointItem::fromXml(item));
        return;
    } else {
        return;
    }
    logDropped(item);
}

// Stores a copy of the model, so later insertions into models do not disturb the used list.
void SceneFile::markUsed(std::string_view id) {
    const model::ModelXmlData* model = findModel(id);
    if (!model) {
        return;
    }
    // Compared by id alone: once an id is in the list, its copy stays even if a newer model with
    // that id has been declared since.
    const bool known = std::any_of(m_usedModels.begin(), m_usedModels.end(),
                                   [model](const model::ModelXmlData& used) { return used.id == model->id; });
    if (!known) {
        m_usedModels.push_back(*model);
    }
}

pugi::xml_node SceneFile::write(pugi::xml_node parent, const SceneParameters& parameters, GraphManager& graphs,
                                std::string_view graphName) const {
    return write(parent, parameters, graphs, entities, graphName);
}

pugi::xml_node SceneFile::write(pugi::xml_node parent, const SceneParameters& parameters, GraphManager& graphs,
                                const std::vector<EntityItem>& items, std::string_view graphName) const {
    pugi::xml_node xml = parent.append_child("xml");
    writeProjection(xml, parameters);
    // Oldest first, so that reading the file back finds the same model for an id.
    for (auto model = models.rbegin(); model != models.rend(); ++model) {
        // The top-view model is recognised by its path, so any other model with the same resource
        // path is skipped too. The test for an empty topViewPath keeps models with an empty path
        // from being dropped when there is no top view.
        if (topViewPath.empty() || model->fullPath != topViewPath) {
            model->toXml(xml);
        }
    }
    for (const EntityItem& entity : items) {
        // Each alternative of the variant writes itself through its own toXml(). The captured node
        // is a light handle, so copying it still appends to the same element.
        std::visit([xml](const auto& item) { item.toXml(xml); }, entity);
    }
    writeGraph(xml, graphs, graphName);
    return xml;
}

// Both origins in the parameters must be non-null. Scale and angle are each written as the sole
// child of their item, which is where firstChildNumber() looks for them.
void SceneFile::writeProjection(pugi::xml_node xml, const SceneParameters& parameters) {
    SceneXmlWriting::number(SceneXmlWriting::item(xml, "Scale"), "scale", parameters.getScale());
    SceneXmlWriting::number(SceneXmlWriting::item(xml, "OrthoAngle"), "angle", parameters.getOrthoAngle());
    pugi::xml_node ortho = SceneXmlWriting::item(xml, "OrthoViewOrigin");
    SceneXmlWriting::number(ortho, "x", parameters.getOrthoViewOrigin()->x);
    SceneXmlWriting::number(ortho, "y", parameters.getOrthoViewOrigin()->y);
    pugi::xml_node top = SceneXmlWriting::item(xml, "TopViewOrigin");
    SceneXmlWriting::number(top, "x", parameters.getTopViewOrigin()->x);
    SceneXmlWriting::number(top, "y", parameters.getTopViewOrigin()->y);
}

void SceneFile::writeGraph(pugi::xml_node xml, GraphManager& graphs, std::string_view graphName) {
    const std::shared_ptr<standard::graph::core::Graph> graph = graphs.getGraph(graphName);
    if (!graph) {
        return;
    }
    pugi::xml_node item = SceneXmlWriting::item(xml, "Graph");
    // The flag comes from the graph's actual class, not from a stored setting.
    const bool freeRoaming = dynamic_cast<const standard::graph::freeRoaming::FreeRoamingGraph*>(graph.get());
    item.append_attribute("freeRoaming") = freeRoaming ? "1" : "0";
    // The name is changed only while saving: a graph fetched as "level2" is written as "graph" and
    // then named "level2" again. The graph is shared with the manager, so leaving out the last
    // step would leave it renamed there.
    graph->name = "graph";
    graph->saveXML(item);
    graph->name = std::string(graphName);
}

} // namespace quorvent::iso::scene
