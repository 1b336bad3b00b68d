#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::tools::container {

ClassMap<Pool::Stock>& Pool::pools() {
    // Never destroyed: a pooled object's destructor run during exit must not meet a dead map.
    static auto& stocks = *new ClassMap<Stock>();
    return stocks;
}

Pool::Stock& Pool::getPool(ClassKey type) {
    if (Stock* stock = pools().get(type)) {
        return *stock;
    }
    return pools().set(type, Stock());
}

void Pool::clear() {
    // The pooled objects die after the map is replaced, so a destructor that gives something back to
    // the pool finds a valid, empty map.
    auto dropped = std::exchange(pools(), ClassMap<Stock>());
    ++s_generation;
}

} // namespace quorvent::tools::container
