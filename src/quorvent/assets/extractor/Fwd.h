#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets::extractor {
class GenericExtractor;
class StringExtractor;
} // namespace quorvent::assets::extractor
