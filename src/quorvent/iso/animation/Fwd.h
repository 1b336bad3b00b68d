#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::animation {
class AnimationSystem;
} // namespace quorvent::iso::animation
