#pragma once

namespace quorvent::iso::render::components {

// Marks an entity to be drawn by the renderers when it also has a Position2d and a Display. Pooled.
class Render {};

} // namespace quorvent::iso::render::components
