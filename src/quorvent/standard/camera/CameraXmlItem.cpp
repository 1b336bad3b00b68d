/*
 * Stores a camera as child elements of one item and puts such an item back onto a camera. Writing
 * turns each number into the text of its own element; reading goes through the same tags in
 * groups, and each group reaches the camera in one setter call, made only when the group is
 * complete and finite. A group that fails leaves its part of the camera as it was and does not
 * stop the groups after it.
 */
#include "quorvent/standard/camera/CameraXmlItem.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/tools/file/XmlContent.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::camera {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// The tag is copied into a std::string because pugixml wants a null-terminated name, which a
// string_view does not promise. The temporaries may die with each statement, since pugixml copies
// names and values.
void addValue(pugi::xml_node item, std::string_view tag, double value) {
    pugi::xml_node child = item.append_child(std::string(tag).c_str());
    child.append_child(pugi::node_pcdata).set_value(platform::ecma::numberToString(value).c_str());
}

// The number read from the start of the first child's XML text; none when there is no such child.
// An element without content reads as NaN.
std::optional<double> readValue(const pugi::xml_node& item, std::string_view tag) {
    const pugi::xml_node child = item.child(std::string(tag).c_str());
    if (!child) {
        return std::nullopt;
    }
    const pugi::xml_node content = child.first_child();
    if (!content) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Parsing stops at the first character that cannot belong to the number, so "12.5px" gives
    // 12.5, while "abc" gives NaN and is left for readGroup to refuse.
    return platform::ecma::parseFloat(tools::file::XmlContent::text(content));
}

// The group's values when every member is present and a number; none otherwise, with a warning for a
// member that is there but no number.
template <std::size_t N>
std::optional<std::array<double, N>> readGroup(const pugi::xml_node& item,
                                               const std::array<std::string_view, N>& tags) {
    std::array<double, N> values{};
    // Presence is settled for the whole group before any value is judged: with a width of "abc"
    // and no height, the group is dropped here without a warning.
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> value = readValue(item, tags[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    for (std::size_t i = 0; i < N; ++i) {
        // Infinity is refused along with NaN, and the first such member ends the check, so a group
        // logs one warning at most.
        if (!std::isfinite(values[i])) {
            Monitoring::log(Criticality::warning,
                            formatText("Camera item value \"{}\" is not a number, its group skipped", tags[i]),
                            "camera", "xml");
            return std::nullopt;
        }
    }
    return values;
}

} // namespace

pugi::xml_node CameraXmlItem::write(const Camera& camera, pugi::xml_node parent) {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre").set_value("Camera");
    const auto& limits = camera.getLimits();
    addValue(item, Camera::xmlTagX, camera.getCenter().x);
    addValue(item, Camera::XmlTagY, camera.getCenter().y);
    addValue(item, Camera::XmlTagW, camera.getSize().x);
    addValue(item, Camera::XmlTagH, camera.getSize().y);
    addValue(item, Camera::XmlTagLimX, limits.x);
    addValue(item, Camera::XmlTagLimY, limits.y);
    addValue(item, Camera::XmlTagLimW, limits.width);
    addValue(item, Camera::XmlTagLimH, limits.height);
    addValue(item, Camera::XmlTagZoom, camera.getZoomScale());
    addValue(item, Camera::XmlTagZoomMin, camera.getZoomMin());
    addValue(item, Camera::XmlTagZoomMax, camera.getZoomMax());
    return item;
}

void CameraXmlItem::read(Camera& camera, const pugi::xml_node& item) {
    // The values come back in the order of the tags, here x at 0 and y at 1; reordering the tags
    // means reordering the indices.
    if (const auto center = readGroup<2>(item, {Camera::xmlTagX, Camera::XmlTagY})) {
        camera.centerOn((*center)[0], (*center)[1], false);
    }
    if (const auto size = readGroup<2>(item, {Camera::XmlTagW, Camera::XmlTagH})) {
        camera.setSize((*size)[0], (*size)[1]);
    }
    if (const auto limits =
            readGroup<4>(item, {Camera::XmlTagLimX, Camera::XmlTagLimY, Camera::XmlTagLimW, Camera::XmlTagLimH})) {
        camera.setLimit((*limits)[0], (*limits)[1], (*limits)[2], (*limits)[3]);
    }
    // Clamped by the zoom limits in force before the item's own.
    if (const auto zoom = readGroup<1>(item, {Camera::XmlTagZoom})) {
        camera.setZoomScale((*zoom)[0], false);
    }
    if (const auto zoomLimits = readGroup<2>(item, {Camera::XmlTagZoomMin, Camera::XmlTagZoomMax})) {
        camera.setZoomScaleLimits((*zoomLimits)[0], (*zoomLimits)[1]);
    }
}

} // namespace quorvent::standard::camera
