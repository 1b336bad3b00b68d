/*
 * Feeds small XML fragments to the item readers and checks the values they return, covering
 * defaults, lenient parsing and refusal. Two helpers wrap a fragment in an element that already
 * holds the mandatory fields, so a test states only what it varies, while the broken cases pass
 * whole elements because they leave such fields out. Sprite and scenery readers answer an unusable
 * element with an empty optional and a logged error, whereas text that is not a number costs only
 * NaN and a warning. Two tests also write items out and read them back, which ties the writer to
 * what the reader accepts.
 */
#include "quorvent/iso/scene/RefPointItem.h"
#include "quorvent/iso/scene/SceneryItem.h"
#include "quorvent/iso/scene/SpriteItem.h"

#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::iso::scene {
namespace {

using testsupport::parseXml;
using tools::math::Point;

// The document lives only inside this helper, so the item has to own its values: the tests read
// them after the XML is gone.
std::optional<SpriteItem> sprite(const std::string& fields) {
    pugi::xml_document document;
    return SpriteItem::fromXml(
        parseXml(document, "<item genre=\"SpriteSetInstance\"><type>Item</type>" + fields + "</item>"));
}

// Scenery needs a className and a modelID to be read at all, where a sprite needs only its type.
std::optional<SceneryItem> scenery(const std::string& fields) {
    pugi::xml_document document;
    return SceneryItem::fromXml(
        parseXml(document,
                 "<item genre=\"SceneryInstance\"><className>bg</className><modelID>m</modelID>" + fields + "</item>"));
}

struct SharedFieldsCase {
    const char* fields;
    bool interactive;
    bool clickable;
    double scaleX;
    double scaleY;
};

class SpriteSharedFields : public testing::TestWithParam<SharedFieldsCase> {};

// The scales are compared exactly, which works because every expected value has an exact binary
// form.
TEST_P(SpriteSharedFields, FollowTheInteractionAndScaleRules) {
    const std::optional<SpriteItem> item = sprite(GetParam().fields);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->interactive, GetParam().interactive);
    EXPECT_EQ(item->clickable, GetParam().clickable);
    EXPECT_EQ(item->scaleX, GetParam().scaleX);
    EXPECT_EQ(item->scaleY, GetParam().scaleY);
}

// An explicit interactive value wins, otherwise it follows clickable. The text "yes" counts as
// true. A scale element overrides both axes wherever it stands: with scaleX 2, scale 3 and scaleY
// 4 both axes become 3. Text that starts with a number yields that number, so "12abc" reads as 12.
INSTANTIATE_TEST_SUITE_P(
    Rules, SpriteSharedFields,
    testing::Values(SharedFieldsCase{"", false, false, 1, 1},
                    SharedFieldsCase{"<clickable>yes</clickable>", true, true, 1, 1},
                    SharedFieldsCase{"<clickable>false</clickable>", false, false, 1, 1},
                    SharedFieldsCase{"<clickable>true</clickable><interactive>false</interactive>", false, true, 1, 1},
                    SharedFieldsCase{"<interactive>true</interactive>", true, false, 1, 1},
                    SharedFieldsCase{"<scaleX>2</scaleX><scale>3</scale><scaleY>4</scaleY>", false, false, 3, 3},
                    SharedFieldsCase{"<scaleY>0.5</scaleY>", false, false, 1, 0.5},
                    SharedFieldsCase{"<scaleX>12abc</scaleX>", false, false, 12, 1}));

TEST(SpriteItem, DefaultsAndFields) {
    // A sprite without a model still reads, and makesEntity looks at the type, so an empty modelId
    // does not stop it.
    const std::optional<SpriteItem> plain = sprite("");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "sceneInstance");
    EXPECT_EQ(plain->modelId, "");
    EXPECT_TRUE(plain->visible);
    EXPECT_TRUE(plain->makesEntity());

    // Element names and members differ here: z lands in depth and defaultAngle in angle. The model
    // id also shows that XML entities are decoded.
    const std::optional<SpriteItem> full = sprite(
        "<instanceName>door</instanceName><modelID>m&amp;1</modelID><x>1</x><y>2</y><z>3</z>"
        "<defaultAngle>45</defaultAngle><visible>false</visible>");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name, "door");
    EXPECT_EQ(full->modelId, "m&1");
    EXPECT_EQ(full->x, 1);
    EXPECT_EQ(full->y, 2);
    EXPECT_EQ(full->depth, 3);
    EXPECT_EQ(full->angle, 45);
    EXPECT_FALSE(full->visible);
}

// The reader refuses an instanceName that is present but empty, while a missing modelID simply
// reads as an empty string. Leaving empty texts out when writing is what lets a saved item load
// again.
TEST(SpriteItem, EmptyTextsAreLeftOutSoTheItemReadsBack) {
    SpriteItem item;
    item.type = "Item";
    item.defaultAnim = "";
    pugi::xml_document document;
    const pugi::xml_node written = item.toXml(document);
    EXPECT_FALSE(written.child("modelID"));
    const std::optional<SpriteItem> read = SpriteItem::fromXml(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->modelId, "");
}

// pugixml drops text made only of whitespace under its default parse options, and an empty name is
// refused, so a blank name needs special care. The item therefore goes through real text here
// instead of being read straight from the written nodes.
TEST(SpriteItem, ANameOfBlanksReadsBackAfterSaving) {
    for (const std::string name : {" ", "   ", "\t \n"}) {
        SpriteItem item;
        item.type = "Item";
        item.name = name;
        pugi::xml_document written;
        const std::string text = testsupport::xmlText(item.toXml(written));
        pugi::xml_document reread;
        const std::optional<SpriteItem> read = SpriteItem::fromXml(parseXml(reread, text));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, name);
    }
}

// The type is matched with its case, so "NPC" makes an entity and "npc" does not.
TEST(SpriteItem, OnlyItemsAndCharactersMakeEntities) {
    for (const auto& [type, makes] :
         std::vector<std::pair<std::string, bool>>{{"Item", true}, {"NPC", true}, {"npc", false}, {"Door", false}}) {
        SpriteItem item;
        item.type = type;
        EXPECT_EQ(item.makesEntity(), makes) << type;
    }
}

// Text without a leading number does not reject the item: only this field becomes NaN. The log is
// created before the read so that it catches the warning.
TEST(SpriteItem, NonNumberReadsAsNaNWithAWarning) {
    testsupport::RecordingLog log;
    const std::optional<SpriteItem> item = sprite("<x>left</x>");
    ASSERT_TRUE(item);
    EXPECT_TRUE(std::isnan(item->x));
    EXPECT_TRUE(log.mentions("warning", "\"x\" holds \"left\""));
}

// The first point's y becomes the depth, 40. Each point is then stored with x measured from the
// item's x and y from that depth: (100 - 90, 40 - 40) is (10, 0) and (160 - 90, 55 - 40) is (70,
// 15).
TEST(SceneryItem, AbsolutePointsBecomeRelativeToTheFirstPoint) {
    const std::optional<SceneryItem> item =
        scenery("<x>90</x><pointSave><x>100</x><y>40</y></pointSave><pointSave><x>160</x><y>55</y></pointSave>");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->depth, 40);
    ASSERT_EQ(item->points.size(), 2u);
    EXPECT_TRUE(item->points[0].equals(Point(10, 0)));
    EXPECT_TRUE(item->points[1].equals(Point(70, 15)));
}

// Local points are already relative, so they are stored untouched and the depth comes from
// lineBreakDepth.
TEST(SceneryItem, LocalPointsKeepTheirDepthLine) {
    const std::optional<SceneryItem> item = scenery(
        "<x>90</x><isLocalDepthPoints>true</isLocalDepthPoints><lineBreakDepth>12</lineBreakDepth>"
        "<pointSave><x>-5</x><y>3</y></pointSave>");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->depth, 12);
    ASSERT_EQ(item->points.size(), 1u);
    EXPECT_TRUE(item->points[0].equals(Point(-5, 3)));
}

TEST(SceneryItem, DepthWithoutPoints) {
    const std::optional<SceneryItem> local =
        scenery("<isLocalDepthPoints>true</isLocalDepthPoints><lineBreakDepth>12</lineBreakDepth>");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->depth, 12);
    EXPECT_TRUE(local->points.empty());
    // Not local: the depth line is read only when the flag is exactly "true".
    const std::optional<SceneryItem> absolute =
        scenery("<isLocalDepthPoints>TRUE</isLocalDepthPoints><lineBreakDepth>12</lineBreakDepth>");
    ASSERT_TRUE(absolute);
    // With no first point to take a depth from, there is no number to give, so the depth is NaN
    // and not 0.
    EXPECT_TRUE(std::isnan(absolute->depth));
}

struct BrokenCase {
    const char* xml;
    const char* logged;
};

class BrokenItem : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenItem, IsLeftOutWithAnErrorNamingTheField) {
    testsupport::RecordingLog log;
    pugi::xml_document document;
    const pugi::xml_node item = parseXml(document, GetParam().xml);
    // The comparison goes through std::string because value() returns a char pointer, and == on
    // two of those would compare addresses. The two readers return different optional types, so
    // each is reduced to a bool.
    const bool read = std::string(item.attribute("genre").value()) == "SpriteSetInstance"
                          ? SpriteItem::fromXml(item).has_value()
                          : SceneryItem::fromXml(item).has_value();
    EXPECT_FALSE(read);
    EXPECT_TRUE(log.mentions("error", GetParam().logged)) << GetParam().xml;
}

// Absent and empty are different faults: scenery without an x is accepted, as in
// DepthWithoutPoints, but an empty x element is refused. One incomplete pointSave rejects the
// whole scenery item, not just that point.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenItem,
    testing::Values(
        BrokenCase{"<item genre=\"SceneryInstance\"><modelID>m</modelID></item>",
                   "field \"className\" is missing (at byte"},
        BrokenCase{"<item genre=\"SceneryInstance\"><className>a</className></item>", "field \"modelID\" is missing"},
        BrokenCase{"<item genre=\"SceneryInstance\"><className>a</className><modelID>m</modelID>"
                   "<pointSave><x>1</x></pointSave></item>",
                   "item \"pointSave\" field \"y\" is missing"},
        BrokenCase{"<item genre=\"SceneryInstance\"><className>a</className><modelID>m</modelID><x/></item>",
                   "field \"x\" has no content"},
        BrokenCase{"<item genre=\"SpriteSetInstance\"><x>1</x></item>",
                   "\"SpriteSetInstance\" field \"type\" is missing"},
        BrokenCase{"<item genre=\"SpriteSetInstance\"><type>Item</type><instanceName></instanceName></item>",
                   "field \"instanceName\" has no content"}));

// The child element x holds 99 to prove that it is ignored in favour of the attribute.
TEST(RefPointItem, ReadsAttributesOnly) {
    pugi::xml_document document;
    const RefPointItem point = RefPointItem::fromXml(
        parseXml(document, "<item genre=\"refPoint\" id=\"start_pos\" x=\"10\" y=\"20\"><x>99</x></item>"));
    EXPECT_EQ(point.id, "start_pos");
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);

    // Without attributes the id falls back to "refPoint" and x to 0, even though a child x of 5 is
    // there.
    pugi::xml_document bare;
    const RefPointItem fallback = RefPointItem::fromXml(parseXml(bare, "<item genre=\"refPoint\"><x>5</x></item>"));
    EXPECT_EQ(fallback.id, "refPoint");
    EXPECT_EQ(fallback.x, 0);
}

} // namespace
} // namespace quorvent::iso::scene
