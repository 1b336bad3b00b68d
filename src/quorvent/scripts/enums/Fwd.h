#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::scripts::enums {
class EnumType;
class EnumTypes;
class EnumVal;
} // namespace quorvent::scripts::enums
