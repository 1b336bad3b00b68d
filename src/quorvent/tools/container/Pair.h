#pragma once

#include <utility>

namespace quorvent::tools::container {

// Two values returned together: `first` and `second`, constructed in that order.
template <class First, class Second = First>
using Pair = std::pair<First, Second>;

} // namespace quorvent::tools::container
