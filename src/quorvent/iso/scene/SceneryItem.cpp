/*
 * Converts a scenery item between its XML element and the object. Reading goes through
 * SceneItemFields, which collects problems in a broken flag that is checked once the fields are
 * read. Points may come in scene coordinates or relative to x and depth; the object holds relative
 * ones, and writing marks them so.
 */
#include "quorvent/iso/scene/SceneryItem.h"

#include "quorvent/iso/scene/SceneItemFields.h"
#include "quorvent/iso/scene/SceneXmlWriting.h"

namespace quorvent::iso::scene {

std::optional<SceneryItem> SceneryItem::fromXml(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    SceneryItem scenery;
    scenery.name = fields.required("className");
    scenery.modelId = fields.required("modelID");
    scenery.x = fields.number("x", 0);
    scenery.y = fields.number("y", 0);
    const bool local = fields.text("isLocalDepthPoints", "false") == "true";
    if (local) {
        scenery.depth = fields.number("lineBreakDepth", 0);
    }
    for (const pugi::xml_node point : item.children("pointSave")) {
        SceneItemFields coords(point);
        const double px = coords.requiredNumber("x");
        const double py = coords.requiredNumber("y");
        // Each point has its own broken flag, which must be passed on for a missing or empty
        // coordinate to reject the whole item.
        fields.breakWith(coords);
        // The first point that is not local fixes the depth for those after it. With x 100, points
        // (120, 50) and (160, 70) give depth 50 and are stored as (20, 0) and (60, 20).
        if (!local && scenery.points.empty()) {
            scenery.depth = py;
        }
        scenery.points.emplace_back(local ? px : px - scenery.x, local ? py : py - scenery.depth);
    }
    fields.interaction(scenery.interactive, scenery.clickable);
    fields.scales(scenery.scaleX, scenery.scaleY);
    if (fields.broken()) {
        return std::nullopt;
    }
    return scenery;
}

pugi::xml_node SceneryItem::toXml(pugi::xml_node parent) const {
    pugi::xml_node item = SceneXmlWriting::item(parent, genre);
    SceneXmlWriting::text(item, "className", name);
    SceneXmlWriting::text(item, "modelID", modelId);
    SceneXmlWriting::number(item, "x", x);
    SceneXmlWriting::number(item, "y", y);
    SceneXmlWriting::number(item, "lineBreakDepth", depth);
    // Makes fromXml take the depth from lineBreakDepth and leave the points unshifted.
    SceneXmlWriting::text(item, "isLocalDepthPoints", "true");
    for (const tools::math::Point& point : points) {
        pugi::xml_node save = item.append_child("pointSave");
        SceneXmlWriting::number(save, "x", point.x);
        SceneXmlWriting::number(save, "y", point.y);
    }
    SceneXmlWriting::flag(item, "interactive", interactive);
    SceneXmlWriting::flag(item, "clickable", clickable);
    SceneXmlWriting::scales(item, scaleX, scaleY);
    return item;
}

} // namespace quorvent::iso::scene
