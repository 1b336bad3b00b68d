/*
 * Checks a list of filters that tells its listeners about changes. The fixture records the list
 * carried by each dispatch, so a test can see both what is held and how often it was announced.
 * Filters are told apart by object and not by their values. add refuses null and repeated objects,
 * while set takes a list as it is.
 */
#include "quorvent/display/img/ImageFilters.h"

#include "platform/filters/GlowFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvent::display::img {
namespace {

using platform::filters::GlowFilter;

// Counts the dispatches of `changed` and keeps the list each one carried.
class ImageFiltersTest : public testing::Test {
protected:
    void SetUp() override {
        filters.changed.add([this](const ImageFilters::FilterList& list) { seen.push_back(list); });
    }

    ImageFilters filters;
    std::vector<ImageFilters::FilterList> seen;
    std::shared_ptr<GlowFilter> red = std::make_shared<GlowFilter>(0xFF0000);
    std::shared_ptr<GlowFilter> blue = std::make_shared<GlowFilter>(0x0000FF);
};

TEST_F(ImageFiltersTest, AddHoldsAFilterOnceAndTellsOnce) {
    filters.add(red);
    filters.add(red);
    filters.add(blue);
    ASSERT_EQ(filters.get().size(), 2u);
    EXPECT_EQ(filters.get()[0], red);
    EXPECT_EQ(filters.get()[1], blue);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), filters.get());
}

TEST_F(ImageFiltersTest, AnEqualFilterThatIsAnotherObjectIsAddedToo) {
    filters.add(red);
    // A copy with the same values but its own address.
    filters.add(std::make_shared<GlowFilter>(*red));
    EXPECT_EQ(filters.get().size(), 2u);
}

TEST_F(ImageFiltersTest, NullIsNeverAdded) {
    filters.add(nullptr);
    EXPECT_TRUE(filters.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(ImageFiltersTest, RemoveKeepsTheOrderAndIgnoresFiltersNotHeld) {
    const auto green = std::make_shared<GlowFilter>(0x00FF00);
    filters.set({red, green, blue});
    // set has dispatched too, so the record is cleared to count only what remove sends.
    seen.clear();
    // Looks like the green filter held but is another object, so nothing is removed or announced.
    filters.remove(std::make_shared<GlowFilter>(0x00FF00));
    EXPECT_TRUE(seen.empty());
    filters.remove(green);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(filters.get(), (ImageFilters::FilterList{red, blue}));
}

TEST_F(ImageFiltersTest, SetKeepsACopyWithItsDuplicates) {
    ImageFilters::FilterList given{red, red};
    filters.set(given);
    // Changes the caller's list after set, which must not reach the filters held.
    given.push_back(blue);
    EXPECT_EQ(filters.get(), (ImageFilters::FilterList{red, red}));
    EXPECT_EQ(seen.size(), 1u);
    std::vector<const platform::filters::BitmapFilter*> walked;
    for (const auto& filter : filters.iterator()) {
        walked.push_back(filter.get());
    }
    EXPECT_EQ(walked, (std::vector<const platform::filters::BitmapFilter*>{red.get(), red.get()}));
}

TEST_F(ImageFiltersTest, ReleaseEmptiesSilentlyAndForgetsListeners) {
    filters.add(red);
    seen.clear();
    filters.release();
    EXPECT_TRUE(filters.empty());
    EXPECT_TRUE(seen.empty());
    // The list can be used again after release, but the fixture's listener is gone and records
    // nothing.
    filters.add(blue);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(filters.changed.numListeners(), 0);
}

} // namespace
} // namespace quorvent::display::img
