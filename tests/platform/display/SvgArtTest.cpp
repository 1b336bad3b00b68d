#include "platform/display/SvgArt.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/SvgShape.h"
#include "support/PixelProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::BitmapData;
using platform::display::SvgArt;
using platform::display::SvgShape;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A red square at (10, 20) and, in a moved group, a blue 30 x 10 bar with a 4-pixel outline.
const std::string picture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-50 0 100 80">
  <rect id="red" x="10" y="20" width="20" height="20" fill="#FF0000" data-note="square"/>
  <g transform="translate(-40 50)">
    <rect id="bar" x="0" y="0" width="30" height="10" fill="#0000FF" stroke="#0000FF" stroke-width="4"/>
  </g>
</svg>)svg";

std::shared_ptr<const SvgArt> art() {
    std::string error;
    auto read = SvgArt::read(bytesOf(picture), error);
    EXPECT_NE(read, nullptr) << error;
    return read;
}

TEST(SvgArt, ElementsAreMeasuredWhereThePictureDrawsThem) {
    const auto svg = art();
    ASSERT_NE(svg, nullptr);
    EXPECT_TRUE(svg->has("red"));
    EXPECT_FALSE(svg->has("green"));
    const auto red = svg->bounds("red");
    ASSERT_TRUE(red.has_value());
    EXPECT_DOUBLE_EQ(red->x, 10);
    EXPECT_DOUBLE_EQ(red->y, 20);
    EXPECT_DOUBLE_EQ(red->width, 20);
    const auto bar = svg->bounds("bar");
    const auto barInk = svg->bounds("bar", true);
    ASSERT_TRUE(bar.has_value() && barInk.has_value());
    EXPECT_DOUBLE_EQ(bar->x, -40);
    EXPECT_DOUBLE_EQ(bar->y, 50);
    EXPECT_DOUBLE_EQ(barInk->x, -42);
    EXPECT_DOUBLE_EQ(barInk->width, 34);
    EXPECT_FALSE(svg->bounds("green").has_value());
    EXPECT_EQ(svg->attribute("red", "data-note"), "square");
    EXPECT_FALSE(svg->attribute("red", "data-none").has_value());
}

// A shape shows its element alone, the given point of the picture at its origin.
TEST(SvgArt, AShapeDrawsOnlyItsElementFromTheGivenOrigin) {
    const auto svg = art();
    ASSERT_NE(svg, nullptr);
    auto shape = std::make_shared<SvgShape>(svg, "red", platform::geom::Point{10, 20});
    shape->setX(5);
    shape->setY(5);
    auto holder = std::make_shared<platform::display::Sprite>();
    holder->addChild(shape);
    for (int round = 0; round < 2; ++round) {
        auto picture = BitmapData::create(60, 60, true, 0);
        picture->draw(*holder);
        const auto box = support::inkBox(*picture, 128);
        EXPECT_EQ(box.x0, 5);
        EXPECT_EQ(box.y0, 5);
        EXPECT_EQ(box.width(), 20 * (round + 1));
        EXPECT_EQ(box.height(), 20);
        EXPECT_EQ(picture->getPixel32(15, 15), 0xFFFF0000u);
        // Shown larger, it is drawn again at that size.
        shape->setScaleX(2);
    }
    EXPECT_DOUBLE_EQ(shape->width(), 40);
    EXPECT_TRUE(shape->hitTestPoint(6, 6, true));
    EXPECT_FALSE(shape->hitTestPoint(4, 4, true));
}

TEST(SvgArt, UnusablePicturesAreRefusedWithTheReason) {
    std::string deep = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)";
    for (int i = 0; i < SvgArt::maxDepth; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < SvgArt::maxDepth; ++i) {
        deep += "</g>";
    }
    deep += "</svg>";
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {std::string(SvgArt::maxBytes + 1, ' '), "larger than the cap of 262144 bytes"},
        {"<svg><g></svg>", "not well-formed XML (Start-end tags mismatch at byte 10)"},
        {R"(<html xmlns="http://www.w3.org/1999/xhtml"/>)", "not an SVG picture"},
        {deep, "elements nested deeper than 64"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", "no size"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SvgArt::read(bytesOf(c.text), error), nullptr);
        EXPECT_EQ(error, c.reason);
    }
}

TEST(SvgArt, AFileThatCannotBeReadIsNamed) {
    testsupport::TempHome home;
    std::string error;
    const auto missing = home.home() / "missing.svg";
    EXPECT_EQ(SvgArt::load(missing, error), nullptr);
    EXPECT_EQ(error, missing.string() + ": cannot be read");
    const auto broken = home.home() / "broken.svg";
    std::ofstream(broken) << "<svg";
    EXPECT_EQ(SvgArt::load(broken, error), nullptr);
    EXPECT_EQ(error.rfind(broken.string() + ": not well-formed XML", 0), 0u) << error;
    const auto good = home.home() / "good.svg";
    std::ofstream(good) << picture;
    EXPECT_NE(SvgArt::load(good, error), nullptr);
}

} // namespace
