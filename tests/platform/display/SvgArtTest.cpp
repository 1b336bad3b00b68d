/*
 * Reads SVG texts through SvgArt, measures and draws their elements, and checks which pictures are
 * turned away and why. A picture passes a reading that either yields a shared, constant SvgArt or
 * null with a reason in the error string; only then can its elements be measured, queried or
 * handed to an SvgShape, which draws one of them into a BitmapData. The refusals guard the
 * drawing: they cover size, nesting, repeated references, filters, layers and dashes, and markup
 * that two XML readers could take differently. A picture that was accepted is still limited when
 * drawn, since the cost of a layer grows with the matrix.
 */
#include "platform/display/SvgArt.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/SvgShape.h"
#include "support/PixelProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::BitmapData;
using platform::display::SvgArt;
using platform::display::SvgShape;

// Copies by length and not up to a terminator, so texts holding zero bytes reach the reader whole.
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
    // On failure the result is null and the reason is in error. A gtest ASSERT cannot be used in a
    // function that returns a value, so this only records the failure and each caller asserts on
    // the pointer before using it.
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
    // The group's translate(-40 50) is applied, so the bar's own 0, 0 becomes -40, 50. The view
    // box's left edge of -50 is not subtracted: bounds are in the picture's own units.
    const auto bar = svg->bounds("bar");
    // With true the outline counts too. A stroke 4 wide reaches 2 beyond each edge, so x goes from
    // -40 to -42 and the width from 30 to 34.
    const auto barInk = svg->bounds("bar", true);
    ASSERT_TRUE(bar.has_value() && barInk.has_value());
    EXPECT_DOUBLE_EQ(bar->x, -40);
    EXPECT_DOUBLE_EQ(bar->y, 50);
    EXPECT_DOUBLE_EQ(barInk->x, -42);
    EXPECT_DOUBLE_EQ(barInk->width, 34);
    // An unknown id gives an empty optional and not an empty rectangle, so a caller can tell the
    // two apart.
    EXPECT_FALSE(svg->bounds("green").has_value());
    EXPECT_EQ(svg->attribute("red", "data-note"), "square");
    EXPECT_FALSE(svg->attribute("red", "data-none").has_value());
}

// A shape shows its element alone, the given point of the picture at its origin.
TEST(SvgArt, AShapeDrawsOnlyItsElementFromTheGivenOrigin) {
    const auto svg = art();
    ASSERT_NE(svg, nullptr);
    // The point is the red square's own corner, so the square starts exactly at the shape's origin
    // and the shape's x and y alone decide where the ink begins.
    auto shape = std::make_shared<SvgShape>(svg, "red", platform::geom::Point{10, 20});
    shape->setX(5);
    shape->setY(5);
    // The shape is drawn through a parent, so that its own position and scale are part of what is
    // drawn.
    auto holder = std::make_shared<platform::display::Sprite>();
    holder->addChild(shape);
    // The first round draws at scale 1 and finds ink 20 wide; the scale set at its end makes it 40
    // in the second. Setting 2 again after that changes nothing, so the width checked below the
    // loop is 40.
    for (int round = 0; round < 2; ++round) {
        auto picture = BitmapData::create(60, 60, true, 0);
        picture->draw(*holder);
        const auto box = support::inkBox(*picture, 128);
        EXPECT_EQ(box.x0, 5);
        EXPECT_EQ(box.y0, 5);
        EXPECT_EQ(box.width(), 20 * (round + 1));
        EXPECT_EQ(box.height(), 20);
        // The point lies inside the square in both rounds, 5 to 25 and 5 to 45 across, and shows
        // opaque red as alpha, red, green, blue.
        EXPECT_EQ(picture->getPixel32(15, 15), 0xFFFF0000u);
        // Shown larger, it is drawn again at that size.
        shape->setScaleX(2);
    }
    EXPECT_DOUBLE_EQ(shape->width(), 40);
    // The ink starts at 5, 5, so one point is just inside the square and the other just outside
    // its corner.
    EXPECT_TRUE(shape->hitTestPoint(6, 6, true));
    EXPECT_FALSE(shape->hitTestPoint(4, 4, true));
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// A picture whose defs hold `levels` elements "l1"... each drawing the one before `copies` times through
// `reference` (its "%" the id), "l0" being `bottom`, and an element "a" drawing the last.
std::string expanding(int levels, int copies, const std::string& reference, const std::string& bottom) {
    const auto naming = [&reference](const std::string& id) {
        std::string text = reference;
        // Only the first "%" is replaced, and the reference must have one: without it find gives
        // npos and replace throws.
        return text.replace(text.find('%'), 1, id);
    };
    std::string text = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><defs>)svg";
    text += bottom;
    for (int level = 1; level <= levels; ++level) {
        text += "<g id=\"l" + std::to_string(level) + "\">";
        for (int copy = 0; copy < copies; ++copy) {
            text += naming("l" + std::to_string(level - 1));
        }
        text += "</g>";
    }
    return text + "</defs><g id=\"a\">" + naming("l" + std::to_string(levels)) + "</g></svg>";
}

// The attributes are put directly behind the filter's id, so they must begin with a space. The
// rectangle uses the filter, so its primitives belong to something that is drawn.
std::string filtered(const std::string& primitives, const std::string& filterAttributes = "") {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><filter id="f")svg" + filterAttributes +
           ">" + primitives + R"svg(</filter><rect id="a" width="10" height="10" filter="url(#f)"/></svg>)svg";
}

std::string dashed(const std::string& body) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 76 72">)svg" + body + "</svg>";
}

TEST(SvgArt, UnusablePicturesAreRefusedWithTheReason) {
    std::string deep = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)";
    // The groups stand inside the svg element, which makes the innermost one level deeper than
    // maxDepth.
    for (int i = 0; i < SvgArt::maxDepth; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < SvgArt::maxDepth; ++i) {
        deep += "</g>";
    }
    deep += "</svg>";
    // Sums behind some of the cases: 5 levels of 10 copies draw the bottom element 100000 times,
    // against a cap of 50000. 300 paths with one middle point each, times a marker of 200
    // rectangles, make 60000. 20 blurs and 12 sepias are exactly the 32 primitives allowed, so the
    // drop-shadow from the style sheet is what exceeds them.
    const struct {
        // The dash cases pass 65536 in different ways. The polygon's outline runs 1e5 units out
        // and back, and its single .5 serves as dash and gap, which makes 200000 dashes. The
        // marker's line has 500 dashes and is drawn at 199 middle points, which makes 99500.
        std::string text;
        // Compared as a whole, so changing the wording or a cap's value in a message means
        // changing it here as well.
        std::string reason;
    } cases[] = {
        {std::string(SvgArt::maxBytes + 1, ' '), "larger than the cap of 262144 bytes"},
        {"<svg><g></svg>", "not well-formed XML (Start-end tags mismatch at byte 10)"},
        {R"(<html xmlns="http://www.w3.org/1999/xhtml"/>)", "not an SVG picture"},
        {deep, "elements nested deeper than 64"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="a"/><g><rect id="a"/></g></svg>)svg",
         "the id \"a\" given twice"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", "no size"},
        {filtered(R"svg(<feTurbulence baseFrequency="0.05" numOctaves="1000000"/>)svg"),
         "feTurbulence numOctaves 1000000 above the cap of 8"},
        {filtered(R"svg(<feConvolveMatrix order="3 400" kernelMatrix="1"/>)svg"),
         "feConvolveMatrix order 400 above the cap of 9"},
        {filtered(R"svg(<feMorphology radius="2 1e9"/>)svg"), "feMorphology radius 1000000000 above the cap of 10"},
        {filtered(R"svg(<feMorphology radius="0.5"/>)svg", R"svg( primitiveUnits="objectBoundingBox")svg"),
         "feMorphology sized by the element's box"},
        {filtered(repeated(R"svg(<feGaussianBlur stdDeviation="3"/>)svg", 33)), "more than 32 filter primitives"},
        {expanding(5, 10, R"svg(<use href="#%"/>)svg", R"svg(<rect id="l0" width="1" height="1"/>)svg"),
         "more than 50000 elements drawn once its references are followed"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><pattern id="p" width="20000" height="20000"
            patternUnits="userSpaceOnUse"/><rect id="a" width="10" height="10" fill="url(#p)"/></svg>)svg",
         "a pattern"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400"><filter id="f"><feTurbulence
            numOctaves="8"/></filter><rect id="a" width="400" height="400" filter="url(#f)"/></svg>)svg",
         "filters and layers too costly for a picture of its size (400 by 400)"},
        // librsvg runs each filter function, and makes each layer, over the whole view box.
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4000 4000"><g id="a" filter=")svg" +
             repeated("blur(3) ", 20) + R"svg("><rect width="9" height="9"/></g></svg>)svg",
         "filters and layers too costly for a picture of its size (4000 by 4000)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16000 16000"><rect id="a" width="9" height="9"
            style="filter: blur(1)"/></svg>)svg",
         "filters and layers too costly for a picture of its size (16000 by 16000)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4000 4000"><mask id="m"><rect width="1"
            height="1" fill="#FFFFFF"/></mask><rect id="r" width="1" height="1" mask="url(#m)"/>)svg" +
             repeated(R"svg(<use href="#r"/>)svg", 60) + "</svg>",
         "filters and layers too costly for a picture of its size (4000 by 4000)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4000 4000">)svg" +
             repeated(R"svg(<rect width="1" height="1" opacity=".5"/>)svg", 3000) + "</svg>",
         "filters and layers too costly for a picture of its size (4000 by 4000)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 600"><style>rect { filter: blur(1) }</style>)svg" +
             repeated(R"svg(<rect width="1" height="1"/>)svg", 100) + "</svg>",
         "filters and layers too costly for a picture of its size (800 by 600)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="1" height="1" filter=")svg" +
             repeated("blur(1) ", 20) + R"svg("/><style>g { filter: drop-shadow(1px 1px red) }</style><rect
             width="1" height="1" style="filter:)svg" +
             repeated("sepia(1) ", 12) + R"svg("/></svg>)svg",
         "more than 32 filter primitives"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><marker id="m">)svg" +
             repeated(R"svg(<rect width="1" height="1"/>)svg", 20) + R"svg(</marker><path id="a" d="M0 0)svg" +
             repeated(" L1 1", 2500) + R"svg(" marker-mid="url(#m)"/></svg>)svg",
         "more than 50000 elements drawn once its references are followed"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><style>path { marker-mid: url(#m) }</style>
            <marker id="m">)svg" +
             repeated(R"svg(<rect width="1" height="1"/>)svg", 200) + "</marker>" +
             repeated(R"svg(<path d="M0 0 L1 1 L2 2"/>)svg", 300) + "</svg>",
         "more than 50000 elements drawn once its references are followed"},
        // cairo makes every dash, at any scale: a stroke of 4e9 units cut every unit keeps a frame busy for
        // seconds and takes a gigabyte.
        {dashed(R"svg(<line x2="4000000000" stroke-dasharray="0.5 0.5"/>)svg"),
         "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<g style="stroke-dasharray:.5"><polygon points="0,0 1e5,0"/></g>)svg"),
         "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<defs stroke-dasharray="1 1"><marker id="m"><line x2="1000"/></marker></defs><path d="M0 0)svg" +
                repeated(" L1 1", 200) + R"svg(" marker-mid="url(#m)"/>)svg"),
         "more than 65536 dashes in its strokes"},
        // Text, and a length relative to the view or a font, have no bound.
        {dashed(R"svg(<g stroke-dasharray="1 1"><text>dashed</text></g>)svg"), "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<text id="t">dashed</text><use href="#t" stroke-dasharray="1 1"/>)svg"),
         "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<line x2="100" stroke-dasharray="0.01%"/>)svg"), "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<style>* { stroke-dasharray: 1em }</style><line x2="100"/>)svg"),
         "more than 65536 dashes in its strokes"},
        {dashed(R"svg(<rect width="100%" height="1" stroke-dasharray="1 1"/>)svg"),
         "more than 65536 dashes in its strokes"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="a"><use href="#b"/></g>
            <g id="b"><use href="#a"/></g></svg>)svg",
         "references that lead back to themselves"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><image width="9" height="9"
            href="DATA:image/svg+xml;base64,PHN2Zy8+"/></svg>)svg",
         "a file inside it (a data: address)"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><style>@import "more.css";</style></svg>)svg",
         "a style sheet importing another"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect id="a" width="1" height="1"/>
            <rect width="1" height="1" style="fill: url(#\61)"/></svg>)svg",
         "an escape (a backslash) in a style or an attribute"},
    };
    // A failed expectation does not end the loop, so one run shows each case that is wrong. The
    // error string is new for each picture and cannot carry over an earlier reason.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SvgArt::read(bytesOf(c.text), error), nullptr);
        EXPECT_EQ(error, c.reason);
    }
}

// librsvg reads the picture with libxml2, the weighing with pugixml: whatever libxml2 would read otherwise
// (expanding an entity, taking a style sheet or another file, decoding another encoding) is refused before
// librsvg sees it.
TEST(SvgArt, WhatLibrsvgWouldReadOtherwiseIsRefused) {
    // Only the opening tag; a case that uses it closes the element itself.
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400">)svg";
    // An octave count hidden in an entity keeps librsvg measuring for ever.
    const std::string freeze = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg [<!ENTITY n "1000000">]>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400"><filter id="f"><feTurbulence baseFrequency="0.05"
numOctaves="&n;"/></filter><rect id="frame1" width="400" height="400" filter="url(#f)"/></svg>)svg";
    // The length is given because the text holds zero bytes: built from the pointer alone, the
    // string would end after "<". It is 2 bytes of byte order mark and 6 characters of 2 bytes
    // each.
    const std::string utf16("\xFF\xFE<\0s\0v\0g\0/\0>\0", 14);
    // Several cases are near misses. "&lt" lacks its semicolon, although the references before it
    // are allowed; a space before the XML declaration turns it into an ordinary processing
    // instruction; and a document type is found in lower case and behind a comment as well.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {freeze, "a document type or entity declaration (<!...)"},
        {"\xEF\xBB\xBF<!-- art --><!doctype svg>" + svg + "</svg>", "a document type or entity declaration (<!...)"},
        {R"(<!DOCTYPE svg [<!ENTITY b "<use href='#a'/><use href='#a'/>">]>)" + svg + R"(<g id="a"/><g>&b;</g></svg>)",
         "a document type or entity declaration (<!...)"},
        {R"(<!DOCTYPE svg SYSTEM "file:///etc/hostname">)" + svg + "</svg>",
         "a document type or entity declaration (<!...)"},
        {svg + R"(<rect id="a" width="&n;" height="1"/></svg>)",
         "an entity reference (only a character's and XML's five are read)"},
        {svg + "<text>&#x41;&amp;&#59;&lt</text></svg>",
         "an entity reference (only a character's and XML's five are read)"},
        {R"(<?xml-stylesheet type="text/css" href="data:text/css,rect{marker:url(#m)}"?>)" + svg + "</svg>",
         "a processing instruction (<?...?>)"},
        {" <?xml version=\"1.0\"?>" + svg + "</svg>", "a processing instruction (<?...?>)"},
        {R"(<?xml version="1.0" encoding="UTF-7"?>+ADw-!DOCTYPE svg+AD4-)" + svg + "</svg>",
         "an encoding other than UTF-8"},
        {R"(<?xml version="1.0" encoding = 'ISO-8859-1'?>)" + svg + "</svg>", "an encoding other than UTF-8"},
        {utf16, "an encoding other than UTF-8 (a zero byte)"},
        {"\x4C\x6F\xA7\x94\x93" + svg + "</svg>", "text before its first tag"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xi="http://www.w3.org/2001/XInclude" viewBox="0 0 9 9">
            <g id="a"><xi:include href="more.svg"><xi:fallback><rect width="9" height="9"/></xi:fallback></xi:include>
            </g></svg>)",
         "a file inside it (an XInclude)"},
        // librsvg finds "x y" where the weighing would look for "x".
        {svg + R"(<g id="x y"/><use href="#x y"/></svg>)", "the id \"x y\" holding a character that ends a reference"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SvgArt::read(bytesOf(c.text), error), nullptr) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
}

// What both readers skip or read alike: a byte order mark, a UTF-8 declaration, a comment or character data
// holding markup, character references.
TEST(SvgArt, WhatBothReadersReadAlikeIsDrawn) {
    // The forbidden forms appear here only within a comment or character data, where they are
    // plain text. A check that merely searched the bytes for "<!" or "&n;" would refuse this
    // picture.
    const std::string text =
        "\xEF\xBB\xBF"
        R"svg(<?xml version="1.0" encoding="utf-8"?>
<!-- <!DOCTYPE svg [<!ENTITY n "9">]> &n; <?pi?> -->
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><style><![CDATA[ rect { fill: #FF0000 } /* &n; <!x> */ ]]></style>
  <rect id="red" x="10" y="20" width="2&#48;" height="20" data-note="&lt;&#x26;&gt;&quot;&apos;"/></svg>)svg";
    std::string error;
    const auto svg = SvgArt::read(bytesOf(text), error);
    ASSERT_NE(svg, nullptr) << error;
    const auto red = svg->bounds("red");
    ASSERT_TRUE(red.has_value());
    // The attribute is written 2&#48; and character 48 is the digit 0, so the reference has to be
    // resolved before the number is read.
    EXPECT_DOUBLE_EQ(red->width, 20);
    // XML's named references and the hexadecimal one for "&" come back as the characters
    // themselves.
    EXPECT_EQ(svg->attribute("red", "data-note"), "<&>\"'");
}

// Filters cost far more per pixel than a plain shape (and librsvg filters over the whole view box at the
// scale drawn): such an element is not drawn as large.
TEST(SvgArt, ACostlyElementIsDrawnOverFewerPixels) {
    std::string error;
    const auto svg = SvgArt::read(
        bytesOf(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><filter id="f" x="0" y="0" width="1"
            height="1"><feTurbulence numOctaves="8"/><feFlood flood-color="#00FF00"/></filter>
            <rect id="a" width="10" height="10" filter="url(#f)"/><rect id="b" width="10" height="10" fill="#00FF00"/>
            </svg>)svg"),
        error);
    ASSERT_NE(svg, nullptr) << error;
    // Both elements are 10 units wide. The filtered one appears at scale 10, 100 pixels across,
    // and is left out at 40, 400 pixels across, while the plain one is still drawn at 60. The
    // flood paints the filtered one the same green as the plain one, so 0, the empty bitmap, can
    // only mean that nothing was drawn.
    const struct {
        const char* id;
        double scale;
        std::uint32_t shown;
    } cases[] = {{"a", 10, 0xFF00FF00u}, {"a", 40, 0}, {"b", 60, 0xFF00FF00u}};
    for (const auto& c : cases) {
        auto holder = std::make_shared<platform::display::Sprite>();
        auto shape = std::make_shared<SvgShape>(svg, c.id);
        shape->setScaleX(c.scale);
        shape->setScaleY(c.scale);
        holder->addChild(shape);
        // The bitmap has the same small size in each case, so the scale alone makes the
        // difference: the limit follows the size the element is drawn at and not the part that
        // shows.
        auto picture = BitmapData::create(16, 16, true, 0);
        picture->draw(*holder);
        EXPECT_EQ(picture->getPixel32(8, 8), c.shown) << c.id << " at " << c.scale;
    }
}

// A layer is as large as the bounds of the view box drawn under the matrix: larger when scaled, and when rotated
// each side spans both sides of the view box, whatever the area the matrix keeps.
TEST(SvgArt, ALayeredElementIsDrawnOnlyWhereItsLayersAreAffordable) {
    std::string error;
    const auto svg = SvgArt::read(
        bytesOf(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 10"><rect id="a" width="9" height="9"
            filter="blur(1)"/><rect id="b" width="9" height="9"/></svg>)svg"),
        error);
    ASSERT_NE(svg, nullptr) << error;
    // Sine and cosine of 45 degrees, so the matrices made from it alone turn without scaling.
    const double turn = std::sqrt(0.5);
    // The view box is 1000 by 10. Scaled by 6 it spans 6000 by 60, 360000 pixels, and is
    // affordable, mirrored or not; by 8 it is 640000 and is not. Turned by 45 degrees each side
    // spans (1000 + 10) * 0.7071, about 714, so the bounds hold some 510000 pixels although the
    // matrix keeps the area at 10000. The plain element needs no layer and is drawn even at 100.
    const struct {
        const char* id;
        platform::geom::Matrix matrix;
        bool drawn;
    } cases[] = {
        {"a", {}, true},
        {"a", {6, 0, 0, 6, 0, 0}, true},
        {"a", {-6, 0, 0, 6, 0, 0}, true},
        {"a", {8, 0, 0, 8, 0, 0}, false},
        {"a", {turn, turn, -turn, turn, 0, 0}, false},
        {"b", {turn, turn, -turn, turn, 0, 0}, true},
        {"b", {100, 0, 0, 100, 0, 0}, true},
    };
    for (const auto& c : cases) {
        // A maximum of zero pixels stands for an element that is not to be drawn under that
        // matrix.
        EXPECT_EQ(svg->maxPixels(c.id, c.matrix) > 0, c.drawn) << c.id << " " << c.matrix.a << " " << c.matrix.b;
    }
    // A square view box turned 45° covers twice its area.
    const auto square = SvgArt::read(
        bytesOf(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400"><rect id="a" width="9" height="9"
            filter="blur(1)"/></svg>)svg"),
        error);
    ASSERT_NE(square, nullptr) << error;
    // The scale of 1.5 combined with the turn. Upright, the layer is 600 by 600, or 360000 pixels;
    // turned, each side is 800 * 1.0607, about 849, which gives 720000.
    const double large = 1.5 * turn;
    EXPECT_GT(square->maxPixels("a", {1.5, 0, 0, 1.5, 0, 0}), 0u);
    EXPECT_EQ(square->maxPixels("a", {large, large, -large, large, 0, 0}), 0u);
    // The same turn the other way round. The sizes of the matrix entries must be added without
    // their signs, or the two halves of a side would cancel out.
    EXPECT_EQ(square->maxPixels("a", {large, -large, large, large, 0, 0}), 0u);
}

TEST(SvgArt, AFileThatCannotBeReadIsNamed) {
    testsupport::TempHome home;
    std::string error;
    const auto missing = home.home() / "missing.svg";
    // load puts the path before the reason, and otherwise gives the same reasons as read.
    EXPECT_EQ(SvgArt::load(missing, error), nullptr);
    EXPECT_EQ(error, missing.string() + ": cannot be read");
    const auto broken = home.home() / "broken.svg";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(broken) << "<svg";
    EXPECT_EQ(SvgArt::load(broken, error), nullptr);
    // rfind from position 0 matches only at the very start. The rest of the message is the XML
    // parser's own and is left open.
    EXPECT_EQ(error.rfind(broken.string() + ": not well-formed XML", 0), 0u) << error;
    const auto entity = home.home() / "entity.svg";
    std::ofstream(entity) << R"(<!DOCTYPE svg [<!ENTITY n "1000000">]><svg/>)";
    EXPECT_EQ(SvgArt::load(entity, error), nullptr);
    EXPECT_EQ(error, entity.string() + ": a document type or entity declaration (<!...)");
    const auto good = home.home() / "good.svg";
    std::ofstream(good) << picture;
    // The picture the other tests read from memory, so the refusals above come from the files'
    // contents and not from loading as such.
    EXPECT_NE(SvgArt::load(good, error), nullptr);
}

} // namespace
