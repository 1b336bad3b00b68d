/*
 * A closed set of graph kinds: the private constructor leaves only the static constants and copies
 * of them, compared by index.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::standard::graph::core {

// The kind of a graph: how characters may move on it.
class GraphType {
public:
    static const GraphType undefined;
    static const GraphType waypointGraph;
    static const GraphType freeRoaming;

    std::int32_t index() const { return m_index; }
    std::string_view name() const { return m_name; }
    std::string toString() const { return std::string(m_name); }

    friend bool operator==(const GraphType& a, const GraphType& b) { return a.m_index == b.m_index; }

private:
    // Being constexpr, it lets the constants be set up before any dynamic initialisation uses
    // them.
    constexpr GraphType(std::int32_t index, std::string_view name) : m_index(index), m_name(name) {}

    std::int32_t m_index;
    // Not owned: the characters must outlive every copy, as string literals do.
    std::string_view m_name;
};

} // namespace quorvent::standard::graph::core
