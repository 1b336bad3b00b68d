#include "quorvent/tools/container/AddressMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvent::tools::container {
namespace {

// A map of addresses to other addresses, as families keep each entity's node: an unknown object gives the
// chosen absent value, and taking one leaves the others in place.
TEST(AddressMapTest, PointerValuesWithNullForAbsent) {
    std::vector<int> keys(40);
    std::vector<double> values(40);
    AddressMap<double*, nullptr> map;
    EXPECT_EQ(map.get(&keys[0]), nullptr);
    EXPECT_EQ(map.take(&keys[0]), nullptr);
    for (std::size_t at = 0; at < keys.size(); ++at) {
        map.set(&keys[at], &values[at]);
    }
    EXPECT_EQ(map.size(), keys.size());
    for (std::size_t at = 0; at < keys.size(); at += 2) {
        EXPECT_EQ(map.take(&keys[at]), &values[at]);
    }
    for (std::size_t at = 0; at < keys.size(); ++at) {
        EXPECT_EQ(map.get(&keys[at]), at % 2 == 0 ? nullptr : &values[at]) << at;
    }
    EXPECT_EQ(map.size(), keys.size() / 2);
}

} // namespace
} // namespace quorvent::tools::container
