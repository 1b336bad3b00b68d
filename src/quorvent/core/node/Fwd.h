#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::core::node {
template <class NodeT>
class NodeDescription;
template <class NodeT>
class NodeList;
} // namespace quorvent::core::node
