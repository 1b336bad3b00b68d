#pragma once

#include "quorvent/tools/container/AddressMap.h"

#include <cstddef>
#include <limits>

namespace quorvent::tools::container {

// Where each object stands in some sequence, by the object's address (node lists keep their walk order
// in one).
class PlaceTable : public AddressMap<std::size_t, std::numeric_limits<std::size_t>::max()> {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();
};

} // namespace quorvent::tools::container
