#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets {
class Assets;
class ExtractionBudget;
class SoundData;
class SwfData;
class ZipData;
} // namespace quorvent::assets
