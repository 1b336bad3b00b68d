/*
 * Checks the life of a pooled display component: taken from the pool, initialised, changed through
 * its image and scale setters, released and taken again. The fixture records what both signals
 * send, so the tests can tell a change that was announced from one that was ignored. Filters are
 * pooled objects too: init attaches them and release hands them back emptied and without
 * listeners. The pool is shared by all tests, hence it is cleared around each one.
 */
#include "quorvent/standard/components/Display.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace quorvent::standard::components {
namespace {

using display::img::ImageBitmap;
using display::img::ImageFilters;
using tools::container::Pool;

// Each call builds a separate object, which matters because images are compared by identity.
std::shared_ptr<Display::Image> anImage() {
    return std::make_shared<Display::Image>(std::make_shared<ImageBitmap>(platform::display::BitmapData::create(2, 2)),
                                            -1, -1);
}

// A pooled display with recorders on both signals.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The display member is initialised before SetUp runs, so it has already left the pool
        // when this clears it. It is the clearing in TearDown that keeps the next test from being
        // handed a used display.
        Pool::clear();
        listen();
    }
    void TearDown() override { Pool::clear(); }

    void listen() {
        display->imageChanged.add([this](const std::shared_ptr<Display::Image>& image) { images.push_back(image); });
        display->scaleChanged.add([this](double x, double y) { scales.emplace_back(x, y); });
    }

    std::shared_ptr<Display> display = Pool::get<Display>();
    std::vector<std::shared_ptr<Display::Image>> images;
    std::vector<std::pair<double, double>> scales;
};

TEST_F(DisplayTest, ANewComponentIsHiddenUnscaledAndWithoutFilters) {
    EXPECT_FALSE(display->visible);
    EXPECT_EQ(display->renderIndex, 0);
    // NaN stands for a scale that has not been set yet.
    EXPECT_TRUE(std::isnan(display->get_scaleX()));
    EXPECT_TRUE(std::isnan(display->get_scaleY()));
    EXPECT_EQ(display->filters, nullptr);
    EXPECT_EQ(display->getImage(), nullptr);
}

TEST_F(DisplayTest, InitShowsItUnsortedAtScaleOneAndTellsTheImage) {
    const auto image = anImage();
    EXPECT_EQ(&display->init(image), display.get());
    EXPECT_TRUE(display->visible);
    EXPECT_EQ(display->renderIndex, -1);
    EXPECT_EQ(display->get_scaleX(), 1.0);
    EXPECT_EQ(display->get_scaleY(), 1.0);
    ASSERT_NE(display->filters, nullptr);
    EXPECT_TRUE(display->filters->empty());
    EXPECT_EQ(images, std::vector{image});
    // Init sets both scales to 1 silently; only later changes are announced.
    EXPECT_TRUE(scales.empty());
    EXPECT_EQ(display->getImage(), image);
}

TEST_F(DisplayTest, OnlyANewImageIsTold) {
    display->init(nullptr);
    EXPECT_TRUE(images.empty());
    const auto image = anImage();
    display->setImage(image);
    display->setImage(image);
    // A null image is ignored, neither announced nor stored, so the earlier image stays.
    display->setImage(nullptr);
    EXPECT_EQ(images, std::vector{image});
    EXPECT_EQ(display->getImage(), image);
    // The clone has the same content but is another object, and that is enough to count as new.
    display->setImage(std::make_shared<Display::Image>(image->clone()));
    EXPECT_EQ(images.size(), 2u);
}

// A change has to exceed 0.001 on at least one axis, measured from the stored scale. From 1,
// 1.0005 is dropped and 1.002 taken.
TEST_F(DisplayTest, ScalesChangeBeyondAThousandth) {
    display->init(nullptr);
    display->setScale(1.0005);
    EXPECT_TRUE(scales.empty());
    EXPECT_EQ(display->get_scaleX(), 1.0);
    display->setScale(1.002);
    // From 1.002 on both axes, y moves by 0.998, so the pair is stored and told once. The next
    // call differs by only 0.0004 and 0.0009 and is dropped.
    display->setScales(1.0005, 2);
    display->setScales(1.0009, 2.0009);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0], std::make_pair(1.002, 1.002));
    EXPECT_EQ(scales[1], std::make_pair(1.0005, 2.0));
    EXPECT_EQ(display->get_scaleX(), 1.0005);
    EXPECT_EQ(display->get_scaleY(), 2.0);
}

TEST_F(DisplayTest, EachAxisSetterTellsBothScales) {
    display->init(nullptr);
    // The setters return the scale now in force, not the argument, so an ignored 1.0004 gives back
    // 1.
    EXPECT_EQ(display->set_scaleX(1.0004), 1.0);
    EXPECT_EQ(display->set_scaleX(3), 3.0);
    EXPECT_EQ(display->set_scaleY(0.5), 0.5);
    EXPECT_EQ(display->set_scaleY(0.5002), 0.5);
    const std::vector<std::pair<double, double>> expected{{3.0, 1.0}, {3.0, 0.5}};
    EXPECT_EQ(scales, expected);
}

// Without init the stored scale is NaN, so even a scale of 1 has to count as a change.
TEST_F(DisplayTest, TheFirstScaleAfterConstructionAlwaysTakes) {
    display->setScale(1);
    EXPECT_EQ(scales, (std::vector<std::pair<double, double>>{{1.0, 1.0}}));
}

TEST_F(DisplayTest, ScalesThatAreNotNumbersAreRefused) {
    testsupport::RecordingLog log;
    display->init(nullptr);
    display->setScale(std::nan(""));
    // One bad axis refuses the whole pair: the valid 2 is not applied to x either.
    display->setScales(2, INFINITY);
    EXPECT_EQ(display->set_scaleX(-INFINITY), 1.0);
    EXPECT_EQ(display->set_scaleY(std::nan("")), 1.0);
    EXPECT_TRUE(scales.empty());
    EXPECT_EQ(display->get_scaleX(), 1.0);
    EXPECT_TRUE(log.contains("warning", "Display scale \"NaN\" refused: not a finite number."));
    EXPECT_TRUE(log.contains("warning", "Display scale \"Infinity\" refused: not a finite number."));
}

TEST_F(DisplayTest, ReleaseGivesTheFiltersBackEmptyAndCutsTheListeners) {
    display->init(anImage());
    // This extra reference lets the test look at the filters after the display has given them up.
    const auto filters = display->filters;
    int filterChanges = 0;
    filters->changed.add([&](const ImageFilters::FilterList&) { ++filterChanges; });
    filters->add(std::make_shared<platform::filters::GlowFilter>());
    // Emptied so that the later check proves the old recorder no longer hears the reused display.
    images.clear();

    Pool::release(display);
    EXPECT_EQ(display->getImage(), nullptr);
    EXPECT_EQ(display->imageChanged.numListeners(), 0);
    EXPECT_EQ(display->scaleChanged.numListeners(), 0);
    EXPECT_TRUE(filters->empty());
    EXPECT_EQ(filters->changed.numListeners(), 0);

    // The pool hands back the very same display, and init then picks up the same filters object.
    const auto again = Pool::get<Display>();
    EXPECT_EQ(again, display);
    again->init(anImage());
    EXPECT_EQ(again->filters, filters);
    EXPECT_TRUE(images.empty());
    // The one change counted is the add above; emptying the filters on release did not reach this
    // listener.
    EXPECT_EQ(filterChanges, 1);
}

// Had the filters entered the pool twice, the two gets below would return one object to two
// owners.
TEST_F(DisplayTest, ASecondReleaseDoesNotPoolTheFiltersTwice) {
    display->init(nullptr);
    display->release();
    display->release();
    const auto first = Pool::get<ImageFilters>();
    const auto second = Pool::get<ImageFilters>();
    EXPECT_NE(first, second);
}

} // namespace
} // namespace quorvent::standard::components
