/*
 * Covers reading values out of a JSON document by a path of keys. A load replaces the document
 * only when the text can be read; the getters then walk the path and convert what they find to
 * text, integer, number or boolean. A key that isn't found is logged with its whole path and
 * yields a null pointer or an empty optional. The tests at the end cover how paths are built, also
 * from enum values.
 */
#include "quorvent/standard/file/json/DataRepository.h"

#include "quorvent/assets/AssetsType.h"
#include "quorvent/standard/file/json/JsonUtils.h"
#include "support/RecordingLog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvent::standard::file::json {
namespace {

using Keys = KeyPath::Keys;

class Document : public testing::Test {
protected:
    Document() {
        EXPECT_TRUE(data.load(R"({"a": {"b": [10, 20]}, "n": null, "s": "12px", "t": true, "f": 3.7,
            "one": 1, "zero": "0", "word": "True", "list": [1, [2, null], "x"], "o": {"k": 1, "m": [true, null]},
            "e": {}, "quorvent.assets.AssetsType": {"text": "texts"}})"));
    }

    DataRepository data;
    testsupport::RecordingLog log;
};

TEST_F(Document, PathsWalkObjectsAndArrays) {
    ASSERT_NE(data.get(Keys{"a", "b", "1"}), nullptr);
    // Array steps are indexes written as strings: "b" holds [10, 20], so "1" gives 20.
    EXPECT_EQ(*data.get(Keys{"a", "b", "1"}), 20);
    EXPECT_EQ(data.get(KeyPath("a"), {"b", "0"})->get<int>(), 10);
    // An empty path gives the root itself, which is why addresses are compared and not values.
    EXPECT_EQ(data.get(Keys{}), &*data.GetRoot());
    EXPECT_EQ(data.getString(assets::AssetsType::text), "texts");
}

TEST_F(Document, AMissingKeyIsLoggedWithTheWholePath) {
    // A plain string is one key and is not split at the dots, so this looks for a member named
    // "a.b" although "a" does hold a "b". The log joins paths with dots, so both forms look alike
    // there.
    EXPECT_EQ(data.get("a.b"), nullptr);
    EXPECT_TRUE(log.contains("error", "JSON key \"a.b\" not found"));
    EXPECT_EQ(data.get(Keys{"a", "x", "y"}), nullptr);
    EXPECT_TRUE(log.contains("error", "JSON key \"a.x.y\" not found"));
    EXPECT_EQ(data.getInt(Keys{"a", "b", "2"}), std::nullopt);
    // An index must be written in its plain form: "1" finds 20, but "01" finds nothing.
    EXPECT_EQ(data.get(Keys{"a", "b", "01"}), nullptr);
}

TEST_F(Document, WithoutTheThrowFlagAMissingKeyIsQuiet) {
    JsonRepository quiet;
    ASSERT_TRUE(quiet.load(R"({"a": {"b": 1}, "n": null})"));
    // The base class method gives a null pointer without a log entry, also when the path tries to
    // step into a null value.
    EXPECT_EQ(quiet._get(Keys{"a", "x"}), nullptr);
    EXPECT_EQ(quiet._get(Keys{"n", "x"}), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(Document, Strings) {
    EXPECT_EQ(data.getString("s"), "12px");
    EXPECT_EQ(data.getString("n"), "null");
    EXPECT_EQ(data.getString("f"), "3.7");
    // Strings nested in arrays lose their quotes and object keys are unquoted, so the result is
    // for reading and not valid JSON.
    EXPECT_EQ(data.getString("list"), "[1,[2,null],x]");
    EXPECT_EQ(data.getString("o"), "{ k : 1, m : [true,null] }");
    EXPECT_EQ(data.getString("e"), "{}");
}

TEST_F(Document, Integers) {
    // Digits at the front are enough: "12px" gives 12, and 3.7 is cut to 3. Null and true count as
    // 0, not as missing.
    EXPECT_EQ(data.getInt("s"), 12);
    EXPECT_EQ(data.getInt("t"), 0);
    EXPECT_EQ(data.getInt("f"), 3);
    EXPECT_EQ(data.getInt("n"), 0);
    EXPECT_EQ(data.getInt("list"), 1);
}

TEST_F(Document, Numbers) {
    EXPECT_EQ(data.getFloat("f"), 3.7);
    EXPECT_EQ(data.getFloat("s"), 12);
    // Null and true give an optional that holds NaN, so a value_or default would not stand in for
    // them.
    EXPECT_TRUE(std::isnan(*data.getFloat("n")));
    EXPECT_TRUE(std::isnan(*data.getFloat("t")));
}

TEST_F(Document, Booleans) {
    EXPECT_EQ(data.getBool("one"), true);
    EXPECT_EQ(data.getBool("t"), true);
    EXPECT_EQ(data.getBool("zero"), false);
    // Checked halfway on purpose: the three reads above must be silent, and the ones below each
    // log an error.
    EXPECT_TRUE(log.entries().empty());
    // Only the exact spelling counts, so "True" is refused; null is refused too instead of reading
    // as false.
    EXPECT_EQ(data.getBool("word"), std::nullopt);
    EXPECT_TRUE(log.contains("error", "Unknown boolean value: True at \"word\""));
    EXPECT_EQ(data.getBool("n"), std::nullopt);
    EXPECT_TRUE(log.contains("error", "Unknown boolean value: null at \"n\""));
    // The caller's default stands in.
    EXPECT_TRUE(data.getBool("f").value_or(true));
}

TEST(JsonRepository, UnreadableTextKeepsThePreviousDocument) {
    testsupport::RecordingLog log;
    DataRepository data;
    // Before the first load there is no root, and a lookup ends in a null pointer.
    EXPECT_FALSE(data.GetRoot());
    EXPECT_EQ(data.get("a"), nullptr);
    ASSERT_TRUE(data.load(R"({"a": 1})"));
    EXPECT_FALSE(data.load("{\"a\": "));
    EXPECT_TRUE(log.mentions("error", "JSON text can't be read : "));
    EXPECT_EQ(data.getInt("a"), 1);
}

TEST(JsonRepository, ALongArrayOfObjectsReadsWhole) {
    // Tens of thousands of small objects in one array: reading must not walk the array again per object.
    std::string text = R"({"rows": [)";
    for (int i = 0; i < 50000; ++i) {
        text += fmt::format(R"({}{{"id": {}}})", i == 0 ? "" : ",", i);
    }
    text += "]}";
    DataRepository data;
    ASSERT_TRUE(data.load(text));
    EXPECT_EQ(data.GetRoot()->at("rows").size(), 50000u);
}

TEST(JsonRepository, DeepNestingIsRefused) {
    testsupport::RecordingLog log;
    DataRepository data;
    // The brackets are balanced, so depth is the only ground for refusal. The 500 levels below
    // stay under the limit of 512.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(data.load(deep));
    EXPECT_TRUE(log.mentions("error", "nests deeper than 512 levels"));
    const std::string fine = std::string(500, '[') + std::string(500, ']');
    EXPECT_TRUE(data.load(fine));
}

TEST(KeyPath, BuildsJoinsAndConcatenates) {
    const KeyPath path(Keys{"a", "b"});
    // The new path holds the keys of both, and the first one is left as it was.
    const KeyPath longer = path.concat(KeyPath("c"));
    EXPECT_EQ(path.toString(), "a.b");
    EXPECT_EQ(longer.toString(), "a.b.c");
    EXPECT_EQ(KeyPath("a.b").path, Keys{"a.b"});
    EXPECT_EQ(KeyPath(path, {"x"}).path, (Keys{"a", "b", "x"}));
    // An enum value adds two keys, its class name and its value name, before any further keys.
    EXPECT_EQ(KeyPath::fromEnum(assets::AssetsType::zip, {"k"}).path, (Keys{"quorvent.assets.AssetsType", "zip", "k"}));
    EXPECT_EQ(KeyPath::fromString("s").path, Keys{"s"});
    EXPECT_EQ(KeyPath::fromArray({"x", "y"}).toString(), "x.y");
}

TEST(JsonUtils, EnumKeysAreTheClassAndTheValueName) {
    Keys keys{"root"};
    // The two keys are appended to the given list, so "root" stays in front.
    JsonUtils::getEnumKey(assets::AssetsType::sound, keys);
    EXPECT_EQ(keys, (Keys{"root", "quorvent.assets.AssetsType", "sound"}));
}

} // namespace
} // namespace quorvent::standard::file::json
