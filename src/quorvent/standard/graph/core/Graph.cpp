/*
 * Keeps a graph's waypoints in a map by id, hands out automatic ids, and reads and writes the XML
 * common to all kinds. The links live in the waypoints themselves, so adding or breaking an edge
 * never touches the map, while removing a waypoint must first clear the links that point at it.
 * m_nextWpAutoId is shared by every way of adding and is moved on after each id it gives out. When
 * reading, nodes have to be loaded before the segments that name them.
 */
#include "quorvent/standard/graph/core/Graph.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/GraphXml.h"

#include <array>
#include <cmath>
#include <utility>

namespace quorvent::standard::graph::core {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

Graph::Graph(GraphType type, std::string name) : type(type), name(std::move(name)) {}

void Graph::add(const WaypointPtr& wp, std::int32_t id) {
    if (!wp) {
        Monitoring::log(Criticality::warning, formatText("Graph \"{}\": no waypoint to add", name), GraphXml::logFlag);
        return;
    }
    wp->id = id;
    if (id < 0) {
        addWithAutoId(wp);
        return;
    }
    // Keeps the automatic id ahead of explicit ones: with the next id at 1, adding under 5 moves
    // it to 6, and 2 to 4 stay unused until the search wraps. An explicit id of 300000000 lies
    // beyond the limit, so the search restarts from 0.
    if (id >= m_nextWpAutoId) {
        m_nextWpAutoId = id;
        computeNextId(true);
    }
    const auto held = m_waypoints.find(id);
    // Adding the same waypoint again under its own id moves nothing. For a different one, with 5
    // held and 6 next, the former waypoint goes to 6 and the new one takes 5.
    if (held != m_waypoints.end() && held->second != wp) {
        // Addressed through its links, not its id, so it may move.
        const WaypointPtr former = held->second;
        if (addWithAutoId(former) < 0) {
            Monitoring::log(
                Criticality::error,
                formatText("Graph \"{}\": no free id for the waypoint held under \"{}\", the new one is not added",
                           name, id),
                GraphXml::logFlag);
            // The former waypoint keeps its place; the negative id marks the new one as not held.
            wp->id = -1;
            return;
        }
    }
    m_waypoints[id] = wp;
}

std::int32_t Graph::addWithAutoId(const WaypointPtr& wp) {
    // Only after running out: ids freed since then are found again from 0.
    if (m_nextWpAutoId >= maxWpId && !computeNextId(true)) {
        return -1;
    }
    const std::int32_t id = m_nextWpAutoId;
    wp->id = id;
    m_waypoints[id] = wp;
    // Done after the insertion so that a wrapped search already sees id as taken. If this finds
    // nothing free, wp is held all the same, and the counter stays at the limit until a later call
    // searches again.
    computeNextId(true);
    return id;
}

bool Graph::computeNextId(bool wrap) {
    advanceNextId();
    if (m_nextWpAutoId < maxWpId) {
        return true;
    }
    if (!wrap) {
        return false;
    }
    // advanceNextId steps before it tests, so starting at -1 makes 0 the first id tried.
    m_nextWpAutoId = -1;
    advanceNextId();
    if (m_nextWpAutoId < maxWpId) {
        return true;
    }
    Monitoring::log(Criticality::error, "Graph.computeNextId : too much nodes (> 268435456)", GraphXml::logFlag);
    return false;
}

void Graph::advanceNextId() {
    // Never stepped beyond the limit, so an explicit id near the int range cannot overflow it.
    while (m_nextWpAutoId < maxWpId) {
        ++m_nextWpAutoId;
        if (!m_waypoints.contains(m_nextWpAutoId)) {
            return;
        }
    }
}

// An undirected link is two directed ones, so both waypoints have to be updated together, here and
// in breakEdge.
void Graph::addEdge(Waypoint& a, Waypoint& b) {
    a.linkTo(b);
    b.linkTo(a);
}

void Graph::breakEdge(Waypoint& a, Waypoint& b) {
    a.unlinkFrom(b);
    b.unlinkFrom(a);
}

// The hook runs when wp has already left the map. The caller needs its own hold on wp, since the
// map's pointer may have been the last one.
void Graph::remove(const Waypoint& wp) {
    const std::int32_t id = getId(wp);
    if (id < 0) {
        return;
    }
    removeWithId(id);
    specificRemove(wp);
}

void Graph::removeWithId(std::int32_t id) {
    const auto held = m_waypoints.find(id);
    if (held == m_waypoints.end()) {
        return;
    }
    // This copy of the pointer keeps the waypoint alive while its linkers let go and after the map
    // entry is erased.
    const WaypointPtr removed = held->second;
    // Only the waypoints that hold it in their lists have anything to forget.
    const std::vector<Waypoint*> linkers = removed->getLinkers();
    // The loop runs over a local copy of the list, so unlinking cannot disturb it. Linkers that
    // this graph does not hold keep their link.
    for (Waypoint* linker : linkers) {
        if (getId(*linker) >= 0) {
            linker->unlinkFrom(*removed);
        }
    }
    m_waypoints.erase(id);
}

Graph::WaypointPtr Graph::get(std::int32_t id) const {
    const auto held = m_waypoints.find(id);
    return held == m_waypoints.end() ? nullptr : held->second;
}

// Compares addresses, so a waypoint of another graph with the same id gives -1. A correct id field
// makes this one map lookup; otherwise the whole map is scanned.
std::int32_t Graph::getId(const Waypoint& wp) const {
    const auto held = m_waypoints.find(wp.id);
    if (held != m_waypoints.end() && held->second.get() == &wp) {
        return wp.id;
    }
    // Its id field may have been changed since the graph set it.
    for (const auto& [id, waypoint] : m_waypoints) {
        if (waypoint.get() == &wp) {
            return id;
        }
    }
    return -1;
}

std::int32_t Graph::getNb() const {
    return static_cast<std::int32_t>(m_waypoints.size());
}

bool Graph::load(const pugi::xml_node&) {
    return true;
}

void Graph::saveXML(pugi::xml_node parent) {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre") = "Graph";
    item.append_attribute("name") = name.c_str();
    saveGraphHeader(item);
    // Nodes go before the kind's own data because loadSegment needs both its nodes already held,
    // and GraphManager::createGraph takes an item whose first element is a Node as a single graph.
    saveWaypoints(item);
    saveSpecificData(item);
}

void Graph::saveWaypoints(pugi::xml_node xml) const {
    for (const auto& [id, wp] : m_waypoints) {
        GraphXml::appendNode(xml, id, *wp);
    }
}

// This and the other empty or null defaults below let a kind override only what it supports.
void Graph::saveGraphHeader(pugi::xml_node) const {}

void Graph::saveSpecificData(pugi::xml_node) {}

std::vector<Graph::Point3D> Graph::getShortestPath(const Projection&, const Point&, const Point&) {
    return {};
}

std::optional<Graph::Point> Graph::getNearestPoint(const Projection&, const Point&) {
    return std::nullopt;
}

std::shared_ptr<platform::display::Sprite> Graph::debugDrawGraph(const Projection&, const camera::Camera*,
                                                                 std::uint32_t) {
    return nullptr;
}

void Graph::specificRemove(const Waypoint&) {}

bool Graph::checkGenre(const pugi::xml_node& item) {
    if (GraphXml::hasGenre(item)) {
        return true;
    }
    Monitoring::log(
        Criticality::error,
        formatText("Graph item holds an item without \"genre\"{}", platform::utils::SourceScope::where(item)),
        GraphXml::logFlag);
    return false;
}

bool Graph::loadNode(const pugi::xml_node& item) {
    const pugi::xml_attribute idAttribute = item.attribute("id");
    // A missing id becomes -1, which makes add choose an automatic one. An id that is not a number
    // becomes 0 instead and pushes any waypoint held under 0 to an automatic id.
    const std::int32_t id = idAttribute.empty() ? -1 : GraphXml::readId(idAttribute.value(), "node id", item);
    const std::string label =
        idAttribute.empty() ? "Graph node without id" : formatText("Graph node \"{}\"", idAttribute.value());
    static constexpr std::array<const char*, 3> axes{"x", "y", "z"};
    std::array<double, 3> coordinates{};
    for (std::size_t axis = 0; axis < axes.size(); ++axis) {
        const pugi::xml_text text = item.child(axes[axis]).text();
        // A missing or empty coordinate fails the node before anything is added, whereas one that
        // is not a number is only warned about and kept as NaN.
        if (text.empty()) {
            Monitoring::log(Criticality::error,
                            formatText("{} has no \"{}\" coordinate{}", label, axes[axis],
                                       platform::utils::SourceScope::where(item)),
                            GraphXml::logFlag);
            return false;
        }
        coordinates[axis] = platform::ecma::parseFloat(text.get());
        if (std::isnan(coordinates[axis])) {
            Monitoring::log(Criticality::warning,
                            formatText("{}: \"{}\" is not a number (\"{}\"), read as NaN{}", label, axes[axis],
                                       text.get(), platform::utils::SourceScope::where(item)),
                            GraphXml::logFlag);
        }
    }
    add(std::make_shared<Waypoint>(coordinates[0], coordinates[1], coordinates[2], -1), id);
    return true;
}

// A segment that cannot be linked is dropped with a warning and does not fail the item, since
// nothing is returned.
void Graph::loadSegment(const pugi::xml_node& item) {
    const std::int32_t id1 = GraphXml::readId(item.child("node1").text().get(), "segment node1", item);
    const std::int32_t id2 = GraphXml::readId(item.child("node2").text().get(), "segment node2", item);
    const std::string label = formatText("Graph segment \"{}\"-\"{}\"", id1, id2);
    const WaypointPtr a = get(id1);
    const WaypointPtr b = get(id2);
    // The warning names one id: with both nodes missing it is id1, and id2 only when the first was
    // found.
    if (!a || !b) {
        Monitoring::log(
            Criticality::warning,
            formatText("{} skipped: no node \"{}\"{}", label, a ? id2 : id1, platform::utils::SourceScope::where(item)),
            GraphXml::logFlag);
        return;
    }
    if (a == b) {
        Monitoring::log(
            Criticality::warning,
            formatText("{} skipped: a node cannot link to itself{}", label, platform::utils::SourceScope::where(item)),
            GraphXml::logFlag);
        return;
    }
    addEdge(*a, *b);
}

} // namespace quorvent::standard::graph::core
