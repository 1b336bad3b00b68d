#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::signals {
template <class... Args>
class Signal;
} // namespace quorvent::signals
