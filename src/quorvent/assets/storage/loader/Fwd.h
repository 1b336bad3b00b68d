#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets::storage::loader {
class IStorageLoader;
} // namespace quorvent::assets::storage::loader
