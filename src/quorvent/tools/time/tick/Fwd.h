#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::tools::time::tick {
class ITickProvider;
} // namespace quorvent::tools::time::tick
