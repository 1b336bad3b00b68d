#include "platform/text/HtmlText.h"

#include <gtest/gtest.h>

#include <string>

using platform::text::HtmlText;
using platform::text::StyledText;
using platform::text::TextFormat;
using platform::text::TextFormatAlign;

namespace {

TextFormat base() {
    return TextFormat::defaults();
}

const TextFormat& formatAt(const StyledText& text, std::size_t byte) {
    for (const auto& run : text.runs()) {
        if (run.begin <= byte && byte < run.end) {
            return run.format;
        }
    }
    ADD_FAILURE() << "no run at " << byte;
    static const TextFormat none;
    return none;
}

} // namespace

TEST(HtmlTextTest, PlainTextOfMarkup) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> plain", "bold plain"},
        {"<blink>kept</blink>", "kept"},
        {"<a href=\"http://example.invalid/\">link</a>", "link"},
        {"<img src=\"x.png\"/>after", "after"},
        {"one<br>two<BR/>three", "one\ntwo\nthree"},
        {"<p>a</p><p>b</p>", "a\nb"},
        {"&lt;b&gt; &amp; &quot;q&quot; &apos;", "<b> & \"q\" '"},
        {"&#65;&#x42;&#0;&bogus;", "AB&#0;&bogus;"},
        {"a < b && c", "a < b && c"},
        {"<b unterminated", "<b unterminated"},
        {"caf&#233;", "caf\xC3\xA9"},
        {"<!-- note -->x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlText::parse(c.html, base()).text(), c.text) << c.html;
    }
}

TEST(HtmlTextTest, TagsSetTheFormatOfTheirContentOnly) {
    const StyledText text = HtmlText::parse("n<b>b<i>bi</i></b><u>u</u>", base());
    ASSERT_EQ(text.text(), "nbbiu");
    EXPECT_FALSE(*formatAt(text, 0).bold);
    EXPECT_TRUE(*formatAt(text, 1).bold);
    EXPECT_FALSE(*formatAt(text, 1).italic);
    EXPECT_TRUE(*formatAt(text, 2).bold);
    EXPECT_TRUE(*formatAt(text, 2).italic);
    EXPECT_FALSE(*formatAt(text, 4).bold);
    EXPECT_TRUE(*formatAt(text, 4).underline);
}

TEST(HtmlTextTest, FontSetsColourSizeAndFace) {
    const StyledText text = HtmlText::parse(
        "<font color=\"#FF8000\" size=\"20\" face=\"Serif\">a<font size=\"+4\">b</font></font>c", base());
    EXPECT_EQ(*formatAt(text, 0).color, 0xFF8000u);
    EXPECT_EQ(*formatAt(text, 0).size, 20);
    EXPECT_EQ(*formatAt(text, 0).font, "Serif");
    EXPECT_EQ(*formatAt(text, 1).size, 24);
    EXPECT_EQ(*formatAt(text, 2).size, 12);
    EXPECT_EQ(*formatAt(text, 2).color, 0u);
}

TEST(HtmlTextTest, BadAttributeValuesAreIgnored) {
    const StyledText text = HtmlText::parse("<font color=\"red\" size=\"-x\"><p align=\"middle\">a</p></font>", base());
    EXPECT_EQ(*formatAt(text, 0).color, 0u);
    EXPECT_EQ(*formatAt(text, 0).size, 12);
    EXPECT_EQ(*formatAt(text, 0).align, TextFormatAlign::left);
}

TEST(HtmlTextTest, ParagraphAlignment) {
    const StyledText text = HtmlText::parse("<P ALIGN='center'>mid</P>", base());
    EXPECT_EQ(*formatAt(text, 0).align, TextFormatAlign::center);
}

TEST(HtmlTextTest, StrayClosingTagsChangeNothingAndMissingOnesEndAtTheEnd) {
    const StyledText text = HtmlText::parse("</b>a<b>b</i>c", base());
    EXPECT_EQ(text.text(), "abc");
    EXPECT_FALSE(*formatAt(text, 0).bold);
    EXPECT_TRUE(*formatAt(text, 2).bold);
}

TEST(HtmlTextTest, LongRunsOfUnmatchedMarkupReadAsTheShortOnes) {
    const std::size_t count = 20000;
    std::string opened;
    for (std::size_t i = 0; i < count; ++i) {
        opened += "<b>";
    }
    std::string strayClosings;
    for (std::size_t i = 0; i < count; ++i) {
        strayClosings += "</u>";
    }
    const StyledText deep = HtmlText::parse("<i>" + opened + "x" + strayClosings + "y</i>z", base());
    EXPECT_EQ(deep.text(), "xyz");
    EXPECT_TRUE(*formatAt(deep, 1).bold);
    EXPECT_FALSE(*formatAt(deep, 2).bold);
    EXPECT_FALSE(*formatAt(deep, 2).italic);

    std::string unclosed;
    std::string ampersands(count, '&');
    for (std::size_t i = 0; i < count; ++i) {
        unclosed += "<a";
    }
    EXPECT_EQ(HtmlText::parse(unclosed, base()).text(), unclosed);
    EXPECT_EQ(HtmlText::parse(ampersands + "&amp;", base()).text(), ampersands + "&");
}

TEST(HtmlTextTest, WrittenMarkupReadsBackTheSame) {
    StyledText original = HtmlText::parse(
        "<p align=\"right\">x &lt;y&gt; &amp; \"z\"<br><b>bold <i>both</i></b> <font color=\"#00FF00\" size=\"30\" "
        "face=\"DejaVu Serif\">big</font></p>",
        base());
    const std::string html = HtmlText::write(original);
    EXPECT_EQ(HtmlText::parse(html, base()), original) << html;
}
