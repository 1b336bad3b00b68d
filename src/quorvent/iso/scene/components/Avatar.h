#pragma once

namespace quorvent::iso::scene::components {

// Marks the player's avatar: the scene system places the first such entity where a scene file says.
struct Avatar {};

} // namespace quorvent::iso::scene::components
