/*
 * Pins the order, indexes and tags of the asset types, and that the shared enum sort functions
 * accept them.
 */
#include "quorvent/assets/AssetsType.h"

#include "quorvent/tools/sort/SortFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvent::assets {
namespace {

TEST(AssetsType, ValuesComeInIndexOrderWithTheirTags) {
    std::vector<std::string> tags;
    std::int32_t expectedIndex = 0;
    for (const AssetsType type : AssetsType::values()) {
        // Indexes must run from 0 without gaps, so "other" is 0 and "zip" is 6; inserting a type
        // in the middle shifts the later ones.
        EXPECT_EQ(type.index(), expectedIndex++);
        tags.push_back(type.toString());
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"other", "bitmapData", "bytes", "sound", "swf", "text", "zip"}));
    EXPECT_EQ(AssetsType::text.toString(), "text");
}

TEST(AssetsType, SortsByIndexThroughTheSortFunctions) {
    EXPECT_LT(tools::sort::SortFunctions::ascendingEnumByIndex(AssetsType::bitmapData, AssetsType::zip), 0);
    EXPECT_GT(tools::sort::SortFunctions::ascendingEnumByName(AssetsType::zip, AssetsType::bytes), 0);
}

} // namespace
} // namespace quorvent::assets
