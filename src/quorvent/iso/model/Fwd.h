#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::model {
class ModelComponentFactory;
class ModelData;
class ModelLibrary;
class ModelLoaderFactory;
} // namespace quorvent::iso::model
