#include "platform/text/TextField.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/text/FontResolver.h"

#include "support/PixelProbe.h"
#include "support/RecordingDiagnostics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using platform::display::BitmapData;
using platform::display::Sprite;
using platform::text::FontResolver;
using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;
using platform::text::TextFormatAlign;
using support::inkBox;

namespace {

std::shared_ptr<BitmapData> render(const TextField& field, int w = 200, int h = 60) {
    auto target = BitmapData::create(w, h, true, 0u);
    target->draw(field);
    return target;
}

// A three-line field, 16 pixels, in a box that shows about two lines, in a parent that shows its place and scale.
std::shared_ptr<TextField> prepared(Sprite& parent) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.size = 16;
    field->setDefaultTextFormat(format);
    field->setMultiline(true);
    field->setWidth(120);
    field->setHeight(40);
    field->setText("One line\nTwo lines\nThree lines");
    parent.addChild(field);
    return field;
}

std::shared_ptr<BitmapData> render(const Sprite& parent) {
    auto target = BitmapData::create(200, 60, true, 0u);
    target->draw(parent);
    return target;
}

bool samePixels(const BitmapData& a, const BitmapData& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) {
                return false;
            }
        }
    }
    return true;
}

struct Change {
    const char* label;
    void (*apply)(TextField&);
};

// Changes of the field's box and scrolling, with the cases of a test of its own after them.
std::vector<Change> boxChangesAnd(std::initializer_list<Change> own) {
    std::vector<Change> changes{
        {"width with wrapping",
         [](TextField& f) {
             f.setWordWrap(true);
             f.setWidth(50);
         }},
        {"height", [](TextField& f) { f.setHeight(20); }},
        {"scrolling", [](TextField& f) { f.setScrollV(2); }},
        {"auto-size", [](TextField& f) { f.setAutoSize(TextFieldAutoSize::center); }},
    };
    changes.insert(changes.end(), own);
    return changes;
}

} // namespace

// The text's pixels are kept between draws: every change shows at the next draw as on a field made with it.
TEST(TextFieldTest, WhatIsDrawnFollowsEveryChange) {
    const auto changes = boxChangesAnd({
        {"text", [](TextField& f) { f.setText("Another text"); }},
        {"markup", [](TextField& f) { f.setHtmlText("<b>Bold</b> text"); }},
        {"colour", [](TextField& f) { f.setTextColor(0xFF0000); }},
        {"format of a range",
         [](TextField& f) {
             TextFormat big;
             big.size = 24;
             f.setTextFormat(big, 0, 3);
         }},
        {"scale", [](TextField& f) { f.setScaleX(1.5); }},
        {"place", [](TextField& f) { f.setX(30); }},
    });
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        Sprite drawnBefore;
        const auto field = prepared(drawnBefore);
        const auto before = render(drawnBefore);
        change.apply(*field);
        Sprite madeWithIt;
        change.apply(*prepared(madeWithIt));
        const auto expected = render(madeWithIt);
        EXPECT_FALSE(samePixels(*before, *expected));
        EXPECT_TRUE(samePixels(*render(drawnBefore), *expected));
    }
}

// A text set again takes back its layout and pixels only where they still fit: it shows as on a field that
// never showed another text.
TEST(TextFieldTest, ATextComingBackShowsAsOnAFieldThatNeverLeftIt) {
    const auto changes = boxChangesAnd({
        {"nothing", [](TextField&) {}},
        {"colour", [](TextField& f) { f.setTextColor(0xFF0000); }},
        {"scale", [](TextField& f) { f.setScaleX(1.5); }},
    });
    const std::string first = "One line\nTwo lines\nThree lines";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        Sprite shownBefore;
        const auto field = prepared(shownBefore);
        render(shownBefore);
        field->setText("Other line\nAnd more\nAnd the last");
        render(shownBefore);
        change.apply(*field);
        field->setText(first);
        Sprite neverLeft;
        const auto made = prepared(neverLeft);
        change.apply(*made);
        made->setText(first);
        EXPECT_TRUE(samePixels(*render(shownBefore), *render(neverLeft)));
        EXPECT_EQ(field->x(), made->x());
        EXPECT_EQ(field->width(), made->width());
        EXPECT_EQ(field->height(), made->height());
    }
}

TEST(TextFieldTest, AutoSizeFitsTheBoxToTheText) {
    TextField field;
    field.setAutoSize(TextFieldAutoSize::left);
    field.setText("Loading : 42%");
    EXPECT_GT(field.textWidth(), 0);
    EXPECT_NEAR(field.width(), field.textWidth() + 4, 1e-9);
    EXPECT_NEAR(field.height(), field.textHeight() + 4, 1e-9);
    EXPECT_GT(field.textHeight(), 10);
}

TEST(TextFieldTest, WithoutAutoSizeTheBoxStays) {
    TextField field;
    field.setText("a rather long line of text that overflows");
    EXPECT_EQ(field.width(), 100);
    EXPECT_EQ(field.height(), 100);
    EXPECT_GT(field.textWidth(), 100);
}

TEST(TextFieldTest, AutoSizeKeepsTheChosenEdge) {
    const struct {
        TextFieldAutoSize mode;
        double anchor; // 0 left edge, 0.5 centre, 1 right edge
    } cases[] = {{TextFieldAutoSize::left, 0}, {TextFieldAutoSize::center, 0.5}, {TextFieldAutoSize::right, 1}};
    for (const auto& c : cases) {
        TextField field;
        field.setX(50);
        field.setWidth(200);
        const double kept = 50 + 200 * c.anchor;
        field.setText("short");
        field.setAutoSize(c.mode);
        EXPECT_NEAR(field.x() + field.width() * c.anchor, kept, 1e-9);
        EXPECT_LT(field.width(), 200);
    }
}

TEST(TextFieldTest, WordWrapKeepsTheWidthAndGrowsTheHeight) {
    TextField field;
    field.setWidth(60);
    field.setWordWrap(true);
    field.setAutoSize(TextFieldAutoSize::left);
    field.setText("several words that cannot fit on one line");
    EXPECT_EQ(field.width(), 60);
    EXPECT_LE(field.textWidth(), 56);
    TextField single;
    single.setAutoSize(TextFieldAutoSize::left);
    single.setText("several");
    EXPECT_GT(field.height(), 3 * single.height() - 12);
}

TEST(TextFieldTest, LineBreaksMakeMoreLines) {
    TextField one;
    one.setText("Loading : 0%");
    TextField two;
    two.setText("Loading : 0%\r\nPlease wait...");
    EXPECT_EQ(two.text(), "Loading : 0%\nPlease wait...");
    EXPECT_NEAR(two.textHeight(), 2 * one.textHeight(), 1.0);
}

TEST(TextFieldTest, HtmlWithUnknownTagAndBoldRenders) {
    TextField plain;
    plain.setAutoSize(TextFieldAutoSize::left);
    plain.setHtmlText("<blink>Hello</blink> there");
    TextField bold;
    bold.setAutoSize(TextFieldAutoSize::left);
    bold.setHtmlText("<blink><b>Hello</b></blink> there");
    EXPECT_EQ(bold.text(), "Hello there");
    EXPECT_GT(bold.textWidth(), plain.textWidth()) << "bold glyphs are wider";

    const auto pixels = render(bold);
    const auto ink = inkBox(*pixels, 128);
    EXPECT_GE(ink.x0, 2);
    EXPECT_GT(ink.width(), 40);
    EXPECT_LE(ink.x1, static_cast<int>(bold.width()));
    EXPECT_EQ(support::redOf(pixels->getPixel32(ink.x0 + 1, ink.y0 + 1)), 0u) << "black text by default";
}

TEST(TextFieldTest, TextIsNeverReadAsMarkup) {
    TextField field;
    field.setText("<b>not bold</b> & more");
    EXPECT_EQ(field.text(), "<b>not bold</b> & more");
    const std::string html = field.htmlText();
    EXPECT_NE(html.find("&lt;b&gt;not bold&lt;/b&gt; &amp; more"), std::string::npos) << html;
    TextField copy;
    copy.setHtmlText(html);
    EXPECT_EQ(copy.text(), field.text());
}

TEST(TextFieldTest, InvalidUtf8IsReplacedNotPassedOn) {
    TextField field;
    field.setText(
        std::string("ok\xFF\xFE"
                    "end\0hidden",
                    15));
    EXPECT_EQ(field.text(),
              "ok\xEF\xBF\xBD\xEF\xBF\xBD"
              "endhidden");
    field.setAutoSize(TextFieldAutoSize::left);
    EXPECT_GT(field.textWidth(), 0);
}

// A text of megabytes (a table's cell, a value from outside) would cost a hundred times its size to lay out.
TEST(TextFieldTest, ALongTextIsCutOnACharacterWithOneWarning) {
    testsupport::RecordingDiagnostics diagnostics;
    const std::string kept = std::string(TextField::maxCharacters - 1, 'a') + "\xC3\xA9";
    const std::string text = kept + "\xE2\x82\xAC" + std::string(10 << 20, 'b');
    const std::string ellipsis = "\xE2\x80\xA6";
    TextField field;
    field.setText(text);
    EXPECT_EQ(field.text(), kept + ellipsis);
    field.setText(text);
    field.setHtmlText("<b>" + text);
    EXPECT_EQ(field.text(), std::string(TextField::maxCharacters - 3, 'a') + ellipsis);
    field.setText(kept);
    EXPECT_EQ(field.text(), kept);
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_EQ(diagnostics.lines[0].level, "warning");
    EXPECT_EQ(diagnostics.lines[0].text,
              "A text of 10489860 bytes is cut to its first 4096 characters to be shown: \"" + std::string(40, 'a') +
                  ellipsis + "\"");
    EXPECT_EQ(diagnostics.lines[1].text,
              "A text of 10489863 bytes is cut to its first 4096 characters to be shown: "
              "\"<b>" +
                  std::string(37, 'a') + ellipsis + "\"");
}

TEST(TextFieldTest, DefaultFormatAppliesToTextSetAfterwards) {
    TextField field;
    field.setText("before");
    TextFormat bigRed;
    bigRed.size = 32;
    bigRed.color = 0xFF0000;
    bigRed.align = TextFormatAlign::center;
    field.setDefaultTextFormat(bigRed);
    EXPECT_EQ(field.defaultTextFormat().font, "DejaVu Sans") << "unset fields keep the default";
    EXPECT_EQ(field.textColor(), 0xFF0000u);
    const double smallHeight = field.textHeight();
    field.setText("after");
    EXPECT_GT(field.textHeight(), 2 * smallHeight);
}

TEST(TextFieldTest, SetTextFormatOnARangeOfCharacters) {
    TextField field;
    field.setAutoSize(TextFieldAutoSize::left);
    field.setText("\xC3\xA9t\xC3\xA9 abc");
    const double before = field.textWidth();
    TextFormat bold;
    bold.bold = true;
    field.setTextFormat(bold, 0, 3);
    EXPECT_GT(field.textWidth(), before);
    const std::string html = field.htmlText();
    EXPECT_NE(html.find("<b>\xC3\xA9t\xC3\xA9</b>"), std::string::npos) << html;
}

TEST(TextFieldTest, TextColourColoursTheGlyphs) {
    TextField field;
    field.setAutoSize(TextFieldAutoSize::left);
    TextFormat big;
    big.size = 40;
    field.setDefaultTextFormat(big);
    field.setText("IIII");
    field.setTextColor(0x0000FF);
    const auto pixels = render(field);
    int blue = 0;
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            const std::uint32_t p = pixels->getPixel32(x, y);
            if (support::alphaOf(p) >= 128u) {
                EXPECT_EQ(p & 0xFFFF00u, 0u);
                EXPECT_GE(support::blueOf(p), 250u);
                ++blue;
            }
        }
    }
    EXPECT_GT(blue, 10);
}

TEST(TextFieldTest, TextIsClippedToTheBox) {
    TextField field;
    field.setWidth(20);
    field.setHeight(8);
    TextFormat big;
    big.size = 30;
    field.setDefaultTextFormat(big);
    field.setText("WWWW");
    const auto ink = inkBox(*render(field));
    EXPECT_LE(ink.x1, 20);
    EXPECT_LE(ink.y1, 8);
}

TEST(TextFieldTest, BackgroundAndBorderFillTheBox) {
    TextField field;
    field.setWidth(30);
    field.setHeight(20);
    field.setBackground(true);
    field.setBackgroundColor(0x00FF00);
    field.setBorder(true);
    field.setBorderColor(0xFF0000);
    const auto pixels = render(field);
    EXPECT_EQ(pixels->getPixel32(15, 10), 0xFF00FF00u);
    EXPECT_EQ(pixels->getPixel32(0, 10), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(29, 19), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(30, 10), 0u);
}

TEST(TextFieldTest, AlphaOfAParentFadesTheText) {
    auto parent = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>();
    field->setBackground(true);
    field->setWidth(10);
    field->setHeight(10);
    parent->addChild(field);
    field->setAlpha(0.5);
    auto target = BitmapData::create(12, 12, true, 0u);
    target->draw(*parent);
    EXPECT_NEAR(static_cast<int>(support::alphaOf(target->getPixel32(5, 5))), 128, 1);
}

TEST(TextFieldTest, SettingWidthSizesTheBoxNotTheScale) {
    TextField field;
    field.setWidth(250);
    field.setHeight(40);
    EXPECT_EQ(field.scaleX(), 1);
    EXPECT_EQ(field.width(), 250);
    EXPECT_EQ(field.height(), 40);
}

TEST(FontResolverTest, UnknownNamesFallBackToDejaVuSans) {
    const struct {
        const char* requested;
        const char* family;
    } cases[] = {
        {"_sans", "DejaVu Sans"},         {"_serif", "DejaVu Serif"},          {"_typewriter", "DejaVu Sans Mono"},
        {"dejavu serif", "DejaVu Serif"}, {"Times New Roman?", "DejaVu Sans"}, {"", "DejaVu Sans"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FontResolver::family(c.requested), c.family) << c.requested;
    }
}
