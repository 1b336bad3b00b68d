#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::iso::model::descriptor {
class IReaderFactory;
} // namespace quorvent::iso::model::descriptor
