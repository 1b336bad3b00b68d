#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets::parser {
class IParser;
} // namespace quorvent::assets::parser
