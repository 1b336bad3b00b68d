/*
 * Turns byte offsets into places a person can find, first as bare line and column, then in XML
 * parse errors, then for nodes of a loaded document. A node can be placed by file and line only
 * while a `SourceScope` ties its document to a `SourceText`; otherwise its byte offset is given.
 */
#include "platform/utils/SourceScope.h"
#include "platform/utils/SourceText.h"
#include "platform/utils/TextPosition.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using platform::utils::SourceScope;
using platform::utils::SourceText;
using platform::utils::TextPosition;

TEST(TextPositionTest, CountsLinesAndCharactersUpToTheByte) {
    struct Case {
        const char* text;
        std::ptrdiff_t offset;
        std::size_t line;
        std::size_t column;
    };
    // "é" is two bytes, one character.
    for (const Case& test :
         {Case{"", 0, 1, 1}, Case{"abc", 2, 1, 3}, Case{"ab\ncd", 3, 2, 1}, Case{"ab\r\ncd\nef", 8, 3, 2},
          Case{"\xC3\xA9t\xC3\xA9\n", 5, 1, 4}, Case{"ab\ncd", 99, 2, 3}, Case{"ab", -4, 1, 1}}) {
        const TextPosition position = TextPosition::of(test.text, test.offset);
        EXPECT_EQ(position.line, test.line) << test.text << " @" << test.offset;
        EXPECT_EQ(position.column, test.column) << test.text << " @" << test.offset;
    }
    EXPECT_EQ(TextPosition::of("a\nb", 2).describe(), "line 2, column 1");
}

TEST(TextPositionTest, AnXmlMistakeIsPlacedByLineAndColumn) {
    const std::string text = "<Scenario>\n  <Project>\n  </Projet>\n</Scenario>\n";
    pugi::xml_document document;
    const auto parsed = document.load_buffer(text.data(), text.size());
    ASSERT_FALSE(parsed);
    // Column 5 is the "P" of the closing name, after two spaces and "</".
    EXPECT_EQ(TextPosition::xmlProblem(text, parsed), "Start-end tags mismatch at line 3, column 5");

    const std::string cut = "<Scenario>\n  <Project>\n";
    const auto unclosed = document.load_buffer(cut.data(), cut.size());
    // With the text cut short, the mistake is placed at its last byte, the line break after
    // `<Project>`.
    EXPECT_EQ(TextPosition::xmlProblem(cut, unclosed), "Start-end tags mismatch at line 2, column 12");
}

TEST(SourceScopeTest, NamesTheFileAndLineOfANodeOfTheDocumentInScope) {
    const std::string text = "<level>\n <item/>\n</level>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<x><y/></x>"));
    const pugi::xml_node item = document.child("level").child("item");
    const pugi::xml_node elsewhere = other.child("x").child("y");

    // The offset points at the node's name, not its bracket: "<level>", the line break, a space
    // and "<" take bytes 0 to 9.
    EXPECT_EQ(SourceScope::where(item), " (at byte 10)");
    EXPECT_EQ(SourceScope::where(pugi::xml_node()), "");
    const SourceText source("res/Hall.level", text);
    {
        const SourceScope scope(document, &source);
        EXPECT_EQ(SourceScope::where(item), " (in \"res/Hall.level\", line 2, column 3)");
        // A node of a document that isn't in scope must not be given this file's name, so it keeps
        // its byte offset.
        EXPECT_EQ(SourceScope::where(elsewhere), " (at byte 4)");
        {
            const SourceText otherSource("other.xml", "<x><y/></x>");
            const SourceScope inner(other, &otherSource);
            EXPECT_EQ(SourceScope::where(elsewhere), " (in \"other.xml\", line 1, column 5)");
        }
        // The end of the inner scope leaves the outer one in force.
        EXPECT_EQ(SourceScope::where(item), " (in \"res/Hall.level\", line 2, column 3)");
    }
    EXPECT_EQ(SourceScope::where(item), " (at byte 10)");
    // A negative offset names the file alone.
    EXPECT_EQ(source.where(-1), "\"res/Hall.level\"");
}
