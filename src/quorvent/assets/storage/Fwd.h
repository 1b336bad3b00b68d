#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::assets::storage {
class IStorageProtocol;
class StorageHashManager;
} // namespace quorvent::assets::storage
