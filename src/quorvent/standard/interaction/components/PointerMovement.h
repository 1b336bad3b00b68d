#pragma once

namespace quorvent::standard::interaction::components {

// Marks an entity that walks, along its Path, to where the pointer is released over nothing clickable.
struct PointerMovement {};

} // namespace quorvent::standard::interaction::components
