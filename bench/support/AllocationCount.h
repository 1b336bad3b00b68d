#pragma once

#include <cstdint>

namespace benchsupport {

// Calls of the global operator new since the program started; benchmarks read it before and after the
// code they measure.
std::uint64_t allocationCount();

} // namespace benchsupport
