#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::scripts::functionString {
class StringFunction;
} // namespace quorvent::scripts::functionString
