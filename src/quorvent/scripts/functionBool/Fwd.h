#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::scripts::functionBool {
class BoolFunction;
class BoolValue;
} // namespace quorvent::scripts::functionBool
