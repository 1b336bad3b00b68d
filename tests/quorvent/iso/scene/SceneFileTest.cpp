/*
 * Checks how scene documents are read into projection parameters, models, entities and graphs, and
 * how these are written back as XML. Most tests pass a few items to the fixture's read, which
 * wraps them in an "xml" element, and then look at what the scene file and the parameters hold.
 * Tests of refused or broken input also record the log, starting before the read so that its
 * messages are caught. The top view tests fill the document themselves, because their "model"
 * elements stand beside the "xml" element and not in it. The writing tests start from filled
 * objects, and the round trip reads its own output into fresh ones.
 */
#include "quorvent/iso/scene/SceneFile.h"

#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/graph/core/Waypoint.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"

#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::iso::scene {
namespace {

using standard::graph::core::GraphManager;
using standard::graph::core::Waypoint;
using testsupport::xmlText;
using tools::math::Point;

// Each test gets a new instance, so document, file, parameters and graphs start out empty or at
// their defaults.
class SceneFileTest : public testing::Test {
protected:
    // The result of parsing is not looked at; only the scene file's own verdict is returned. The
    // local text may go afterwards, since load_buffer works on a copy. The name "test" is the one
    // that log messages quote.
    bool read(const std::string& items) {
        const std::string text = "<xml>" + items + "</xml>";
        document.load_buffer(text.data(), text.size());
        return file.read(document, "test", parameters, graphs);
    }

    pugi::xml_document document;
    SceneFile file;
    // Not reset between two reads within one test, unlike the document, which each load replaces.
    SceneParameters parameters;
    GraphManager graphs;
};

// Short and long field names are both read, "s" for the scale and "a" or "angle" for the angle,
// and a later item of a kind overrides an earlier one, so 30 replaces 90.
TEST_F(SceneFileTest, ProjectionItems) {
    ASSERT_TRUE(
        read("<item genre=\"Scale\"><s>2</s></item>"
             "<item genre=\"OrthoAngle\"><angle>90</angle></item>"
             "<item genre=\"OrthoAngle\"><a>30</a></item>"
             "<item genre=\"OrthoViewOrigin\"><x>0</x><y>100</y></item>"
             "<item genre=\"TopViewOrigin\"><x>0</x><y>50</y></item>"
             "<item genre=\"TopViewOrigin\"><x>7</x></item>"));
    EXPECT_EQ(parameters.getScale(), 2);
    EXPECT_EQ(parameters.getOrthoAngle(), 30);
    // In double arithmetic the sine of 30 degrees falls just below 0.5, and EXPECT_EQ compares
    // exactly, so a different way of calculating could fail here.
    EXPECT_EQ(parameters.getOrthoYCoeff(), 0.49999999999999994);
    EXPECT_TRUE(parameters.getOrthoViewOrigin()->equals(Point(0, 100)));
    // The second origin item has an x but no y and is dropped whole; its 7 does not mix with the
    // earlier 50.
    EXPECT_TRUE(parameters.getTopViewOrigin()->equals(Point(0, 50)));
    // The number agrees with (80 - 100) divided by the coefficient, plus 50: the quotient is a
    // hair past -40, which leaves a hair less than 10.
    EXPECT_EQ(parameters.findDepth(7, 80), 9.999999999999993);
}

// Items lacking a value leave the defaults in place and do not make the read fail.
TEST_F(SceneFileTest, ProjectionItemsWithoutValuesChangeNothing) {
    testsupport::RecordingLog log;
    ASSERT_TRUE(
        read("<item genre=\"Scale\"/>"
             "<item genre=\"OrthoAngle\"><angle/></item>"
             "<item genre=\"OrthoViewOrigin\"><x>3</x><y></y></item>"));
    EXPECT_EQ(parameters.getScale(), 1);
    EXPECT_EQ(parameters.getOrthoAngle(), 0);
    // The x of 3 was readable, but with y empty the pair is dropped together, so x stays 0 as
    // well.
    EXPECT_TRUE(parameters.getOrthoViewOrigin()->equals(Point(0, 0)));
    EXPECT_TRUE(log.mentions("error", "\"OrthoAngle\" field \"angle\" has no content"));
    EXPECT_TRUE(log.mentions("error", "\"OrthoViewOrigin\" field \"y\" has no content"));
}

// Three of the six items survive. "Door" is not an accepted sprite type, the scenery lacks its
// class name and "Camera" is not an entity genre; the sprite without a model id stays.
TEST_F(SceneFileTest, EntitiesInDocumentOrderWithoutBrokenOnes) {
    testsupport::RecordingLog log;
    ASSERT_TRUE(
        read("<item genre=\"refPoint\" id=\"a\"/>"
             "<item genre=\"SpriteSetInstance\"><type>Door</type></item>"
             "<item genre=\"SceneryInstance\"><modelID>m</modelID></item>"
             "<item genre=\"Avatar\"><x>4</x></item>"
             "<item genre=\"Camera\"><x>1</x></item>"
             "<item genre=\"SpriteSetInstance\"><type>NPC</type></item>"));
    ASSERT_EQ(file.entities.size(), 3u);
    // std::get throws if the entry is of another kind, so these lines check kind and order along
    // with the value.
    EXPECT_EQ(std::get<RefPointItem>(file.entities[0]).id, "a");
    EXPECT_EQ(std::get<AvatarItem>(file.entities[1]).x, 4);
    EXPECT_EQ(std::get<SpriteItem>(file.entities[2]).type, "NPC");
    EXPECT_TRUE(log.mentions("error", "item \"SceneryInstance\" left out (at byte"));
}

// The root here is "scene", so the reference point inside it is not reached even though the item
// itself is well formed.
TEST_F(SceneFileTest, WithoutAnXmlElementNothingIsRead) {
    testsupport::RecordingLog log;
    document.load_string("<scene><item genre=\"refPoint\"/></scene>");
    EXPECT_FALSE(file.read(document, "cellar", parameters, graphs));
    EXPECT_TRUE(file.entities.empty());
    EXPECT_TRUE(log.contains("error", "Scene file of \"cellar\" has no \"xml\" element"));
}

// A file of more entities or models than any scene has is refused whole, before anything of it is made; one
// at the caps is read.
TEST_F(SceneFileTest, DeclarationsPastTheCapsRefuseTheFile) {
    // The copies all carry the same id, so the caps are seen to count declarations and not
    // distinct ids.
    const auto repeated = [](const std::string& item, std::size_t count) {
        std::string items;
        items.reserve(item.size() * count);
        for (std::size_t index = 0; index < count; ++index) {
            items += item;
        }
        return items;
    };
    // The fields are child elements here, while other tests give a reference point's id as an
    // attribute.
    const std::string refPoint = "<item genre=\"refPoint\"><id>r</id><x>1</x><y>2</y></item>";
    const std::string sprite = "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>m</modelID></item>";
    const std::string model = "<item genre=\"Model\"><id>m</id><name>n</name></item>";
    // The items to read, whether reading them succeeds, and the log line expected when it does
    // not.
    const struct {
        std::string items;
        bool read;
        std::string line;
    } cases[] = {
        {repeated(refPoint, SceneFile::maxEntities - 1) + sprite + repeated(model, SceneFile::maxModels), true, ""},
        {repeated(refPoint, SceneFile::maxEntities) + sprite, false,
         "Scene file of \"test\" refused: it declares 50001 entities, more than 50000"},
        {repeated(model, SceneFile::maxModels + 1), false,
         "Scene file of \"test\" refused: it declares 5001 models, more than 5000"},
    };
    // The first case sits exactly on both caps, with 49999 points plus one sprite and 5000 models.
    // The other two go one past a single cap: 50000 points plus a sprite, and 5001 models with no
    // entity at all.
    for (const auto& entry : cases) {
        testsupport::RecordingLog log;
        // One test runs all cases on one fixture, so the file starts anew each time and the checks
        // for emptiness speak of the current case only.
        file = SceneFile();
        EXPECT_EQ(read(entry.items), entry.read) << entry.line;
        if (entry.read) {
            EXPECT_EQ(file.entities.size(), SceneFile::maxEntities);
            // All 5000 declarations share the id "m" and the one sprite uses it, so a single model
            // is in use.
            EXPECT_EQ(file.usedModels().size(), 1u);
        } else {
            EXPECT_TRUE(log.contains("error", entry.line)) << entry.line;
            EXPECT_TRUE(file.entities.empty());
            EXPECT_TRUE(file.models.empty());
        }
    }
}

// Covers an id declared twice, a model used by two entities and an entity whose model is not
// declared.
TEST_F(SceneFileTest, LaterModelOfAnIdWinsAndOnlyUsedOnesAreListed) {
    ASSERT_TRUE(
        read("<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>b</modelID></item>"
             "<item genre=\"Model\"><id>a</id><name>first</name></item>"
             "<item genre=\"Model\"><id>b</id><name>bee</name></item>"
             "<item genre=\"Model\"><id>a</id><name>second</name></item>"
             "<item genre=\"SceneryInstance\"><className>c</className><modelID>a</modelID></item>"
             "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>a</modelID></item>"
             "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>none</modelID></item>"));
    // Both declarations of "a" stay in the list; it is the search by id that settles on the later
    // one.
    ASSERT_EQ(file.models.size(), 3u);
    ASSERT_TRUE(file.findModel("a"));
    EXPECT_EQ(file.findModel("a")->name, "second");
    // "a" is listed once though two entities use it, and the unknown id "none" adds nothing.
    ASSERT_EQ(file.usedModels().size(), 2u);
    EXPECT_EQ(file.usedModels()[0].name, "bee");
    EXPECT_EQ(file.usedModels()[1].name, "second");
}

// The model and the sprite both write their id as "m&amp;amp;1"; the two must be unescaped alike,
// or the model would not count as used.
TEST_F(SceneFileTest, EscapedTextsReadAsTheyWereWritten) {
    ASSERT_TRUE(
        read("<item genre=\"Model\"><id>m&amp;1</id><name>a&lt;b</name><resourceFile>res/m.zip</resourceFile></item>"
             "<item genre=\"SpriteSetInstance\"><type>NPC</type><instanceName>&quot;guard&quot;</instanceName>"
             "<modelID>m&amp;1</modelID></item>"));
    ASSERT_EQ(file.usedModels().size(), 1u);
    EXPECT_EQ(file.usedModels()[0].name, "a<b");
    const auto& guard = std::get<SpriteItem>(file.entities[0]);
    EXPECT_EQ(guard.modelId, "m&1");
    EXPECT_EQ(guard.name, "\"guard\"");
}

// One model declaration with a path to be refused, and the part of the log message that tells why.
struct RefusedPathCase {
    const char* resource;
    const char* descriptor;
    const char* reason;
};

class SceneFileRefusedPaths : public SceneFileTest, public testing::WithParamInterface<RefusedPathCase> {};

// Only the model with the refused path is dropped; the read succeeds and the other model is kept.
TEST_P(SceneFileRefusedPaths, LeaveTheModelOutAndReadTheRest) {
    testsupport::RecordingLog log;
    const RefusedPathCase& paths = GetParam();
    ASSERT_TRUE(read(std::string("<item genre=\"Model\"><id>bad</id><xmlFile>") + paths.descriptor +
                     "</xmlFile><resourceFile>" + paths.resource +
                     "</resourceFile></item>"
                     "<item genre=\"Model\"><id>good</id><resourceFile>models/guard.zip</resourceFile></item>"
                     "<item genre=\"SceneryInstance\"><className>wall</className><modelID>bad</modelID></item>"
                     "<item genre=\"SpriteSetInstance\"><type>NPC</type><modelID>good</modelID></item>"));
    ASSERT_EQ(file.models.size(), 1u);
    EXPECT_EQ(file.models[0].id, "good");
    ASSERT_EQ(file.usedModels().size(), 1u);
    // The scenery that names the refused model is still read; it just brings no model into use.
    EXPECT_EQ(file.entities.size(), 2u);
    EXPECT_TRUE(log.mentions("error", std::string("Scene file of \"test\": model \"bad\" left out, ") + paths.reason));
}

// The first seven cases have an empty descriptor path, so the refusal comes from the resource; in
// the last the resource is acceptable and the descriptor is at fault. "models/../../hall.zip"
// shows that a parent step is found in the middle too, and the path with both a drive and a
// backslash is reported for its backslash.
INSTANTIATE_TEST_SUITE_P(Paths, SceneFileRefusedPaths,
                         testing::Values(RefusedPathCase{"/etc/hall.zip", "", "absolute path in \"/etc/hall.zip\""},
                                         RefusedPathCase{"../hall.zip", "", "parent folder in path in \"../hall.zip\""},
                                         RefusedPathCase{"models/../../hall.zip", "", "parent folder in path"},
                                         RefusedPathCase{"http://elsewhere/hall.zip", "", "scheme or drive in path"},
                                         RefusedPathCase{"file:///etc/hall.zip", "", "scheme or drive in path"},
                                         RefusedPathCase{"file:models/hall.zip", "", "scheme or drive in path"},
                                         RefusedPathCase{"C:\\hall.zip", "", "backslash in path"},
                                         RefusedPathCase{"models/hall.zip", "../descriptor.xml",
                                                         "parent folder in path in \"../descriptor.xml\""}));

// A refused path leaves neither a model nor a top view path behind.
TEST_F(SceneFileTest, TopViewPathIsCheckedLikeAModel) {
    testsupport::RecordingLog log;
    document.load_string("<model TopSwfPath=\"../top/cellar.swf\"/><xml/>");
    EXPECT_FALSE(file.readTopView(document, "cellar"));
    EXPECT_TRUE(file.models.empty());
    EXPECT_TRUE(file.topViewPath.empty());
    EXPECT_TRUE(log.mentions("error", "Scene file of \"cellar\": top view resource refused, parent folder in path"));
}

TEST_F(SceneFileTest, TopViewModelIsDeclaredUsedAndNotWrittenBack) {
    // The first "model" has no path attribute and is passed over.
    document.load_string("<model/><model TopSwfPath=\"res/top/cellar.swf\"/><xml/>");
    ASSERT_TRUE(file.readTopView(document, "cellar"));
    EXPECT_EQ(file.topViewPath, "res/top/cellar.swf");
    // In use although no entity names it: the top view alone makes it needed.
    ASSERT_EQ(file.usedModels().size(), 1u);
    // The id is the scene name, then ".swf", then the path, run together without a separator.
    EXPECT_EQ(file.usedModels()[0].id, "cellar.swfres/top/cellar.swf");
    pugi::xml_document out;
    const pugi::xml_node xml = file.write(out, parameters, graphs);
    // A missing child comes back as an empty node, which counts as false.
    EXPECT_FALSE(xml.find_child_by_attribute("item", "genre", "Model"));
}

// Of the two elements with a path the later one wins, and the earlier one leaves no second model
// in use.
TEST_F(SceneFileTest, TheLastTopViewModelIsTheTopView) {
    document.load_string(
        "<model TopSwfPath=\"res/top/old.swf\"/><model/><model TopSwfPath=\"res/top/cellar.swf\"/><xml/>");
    ASSERT_TRUE(file.readTopView(document, "cellar"));
    EXPECT_EQ(file.topViewPath, "res/top/cellar.swf");
    ASSERT_EQ(file.usedModels().size(), 1u);
    EXPECT_EQ(file.usedModels()[0].id, "cellar.swfres/top/cellar.swf");
}

TEST_F(SceneFileTest, TopViewWithoutModelIsLogged) {
    testsupport::RecordingLog log;
    document.load_string("<xml/>");
    EXPECT_FALSE(file.readTopView(document, "cellar"));
    EXPECT_TRUE(log.contains("error", "Wrong xml to load top view ressource for scene : cellar"));
}

// The projection items come first, then models, then entities, and the projection items are
// written even at their defaults.
TEST_F(SceneFileTest, WritesItemsInTheirOrder) {
    parameters.setScale(0.5);
    // The last argument is the model's id and the second its descriptor path, empty here.
    file.models.emplace_back("clip", "", "res/m.zip", "m");
    file.entities.emplace_back(AvatarItem{});
    file.entities.emplace_back(RefPointItem{"p", 1.5, -2});
    pugi::xml_document out;
    const pugi::xml_node xml = file.write(out, parameters, graphs);
    // Holds the nodes of the expected model text. That text comes from the model's own toXml, so
    // this test fixes where the model stands and not how it is spelled.
    pugi::xml_document modelOnly;
    EXPECT_EQ(xmlText(xml),
              "<xml><item genre=\"Scale\"><scale>0.5</scale></item>"
              "<item genre=\"OrthoAngle\"><angle>0</angle></item>"
              "<item genre=\"OrthoViewOrigin\"><x>0</x><y>0</y></item>"
              "<item genre=\"TopViewOrigin\"><x>0</x><y>0</y></item>" +
                  xmlText(file.models[0].toXml(modelOnly)) +
                  "<item genre=\"Avatar\"><x>0</x><y>0</y><z>0</z><defaultAngle>0</defaultAngle><scale>1</scale></item>"
                  "<item genre=\"refPoint\" id=\"p\" x=\"1.5\" y=\"-2\"/></xml>");
}

// Fills each kind of entity with values away from the defaults, so that a field forgotten in
// writing or reading comes back different.
TEST_F(SceneFileTest, RoundTrip) {
    parameters.setScale(1.25);
    parameters.setOrthoAngle(30);
    parameters.setOrthoViewOrigin(std::make_shared<Point>(12.5, 300));
    // Very large and very small numbers, here 1e21 and below 1e-7, are compared exactly and so
    // must pass through the text without loss.
    parameters.setTopViewOrigin(std::make_shared<Point>(-4, 1e21));
    file.models.emplace_back("clip", "d.xml", "res/a.zip", "a");
    file.models.emplace_back("other", "", "res/b.zip", "b");
    SceneryItem scenery;
    scenery.name = "wall";
    scenery.modelId = "a";
    scenery.x = 90;
    scenery.depth = 40;
    scenery.points = {Point(10, 0), Point(70, 15)};
    // Only "interactive" is set here and only "clickable" on the sprite below, so a mix-up of the
    // two flags would be noticed.
    scenery.interactive = true;
    scenery.scaleX = 0.5;
    scenery.scaleY = 0.5;
    file.entities.emplace_back(scenery);
    AvatarItem avatar;
    avatar.x = 200;
    avatar.depth = 200;
    avatar.angle = 270;
    // Scales that differ by axis, 1 and 3, against the scenery's equal pair of 0.5: both forms
    // must come back with two right values.
    avatar.scaleY = 3;
    file.entities.emplace_back(avatar);
    SpriteItem sprite;
    sprite.name = "key";
    sprite.modelId = "b";
    sprite.type = "Item";
    sprite.x = 1e-7;
    sprite.depth = -3;
    sprite.angle = 270;
    sprite.scaleX = -1;
    sprite.scaleY = 2;
    sprite.clickable = true;
    sprite.visible = false;
    file.entities.emplace_back(sprite);
    file.entities.emplace_back(RefPointItem{"start", 10, 20});
    auto graph = std::make_shared<standard::graph::waypointGraph::WaypointGraph>("walk");
    graph->add(std::make_shared<Waypoint>(1, 2, 0, -1), -1);
    graphs.add(graph);

    pugi::xml_document out;
    // The last argument picks the graph to write. In the output it is called "graph", under which
    // it is found again below, while the graph in memory keeps the name "walk".
    file.write(out, parameters, graphs, "walk");
    EXPECT_EQ(graph->name, "walk");

    // Nothing is shared with the objects written from, so each value checked below has come
    // through the XML.
    SceneFile again;
    SceneParameters readParameters;
    GraphManager readGraphs;
    ASSERT_TRUE(again.read(out, "test", readParameters, readGraphs));
    EXPECT_EQ(readParameters.getScale(), 1.25);
    EXPECT_EQ(readParameters.getOrthoAngle(), 30);
    EXPECT_TRUE(readParameters.getOrthoViewOrigin()->equals(Point(12.5, 300)));
    EXPECT_TRUE(readParameters.getTopViewOrigin()->equals(Point(-4, 1e21)));
    ASSERT_EQ(again.models.size(), 2u);
    // Declared models keep their order, so the same one of an id wins after a round trip.
    EXPECT_EQ(again.models[0].id, "a");
    EXPECT_EQ(again.models[1].xml, "");
    ASSERT_EQ(again.entities.size(), 4u);
    const auto& wall = std::get<SceneryItem>(again.entities[0]);
    EXPECT_EQ(wall.scaleX, 0.5);
    EXPECT_EQ(wall.scaleY, 0.5);
    const auto& start = std::get<AvatarItem>(again.entities[1]);
    EXPECT_EQ(start.x, 200);
    EXPECT_EQ(start.depth, 200);
    EXPECT_EQ(start.angle, 270);
    EXPECT_EQ(start.scaleX, 1);
    EXPECT_EQ(start.scaleY, 3);
    EXPECT_EQ(wall.name, "wall");
    EXPECT_EQ(wall.x, 90);
    EXPECT_EQ(wall.depth, 40);
    ASSERT_EQ(wall.points.size(), 2u);
    EXPECT_TRUE(wall.points[1].equals(Point(70, 15)));
    EXPECT_TRUE(wall.interactive);
    EXPECT_FALSE(wall.clickable);
    const auto& key = std::get<SpriteItem>(again.entities[2]);
    EXPECT_EQ(key.name, "key");
    EXPECT_EQ(key.x, 1e-7);
    EXPECT_EQ(key.depth, -3);
    EXPECT_EQ(key.angle, 270);
    EXPECT_EQ(key.scaleX, -1);
    EXPECT_EQ(key.scaleY, 2);
    EXPECT_FALSE(key.interactive);
    EXPECT_TRUE(key.clickable);
    EXPECT_FALSE(key.visible);
    EXPECT_EQ(std::get<RefPointItem>(again.entities[3]).y, 20);
    ASSERT_TRUE(readGraphs.getGraph("graph"));
    EXPECT_EQ(readGraphs.getGraph("graph")->getNb(), 1);
    // The scenery uses "a" and the sprite "b", so the links between entities and models have
    // survived as well.
    EXPECT_EQ(again.usedModels().size(), 2u);
}

} // namespace
} // namespace quorvent::iso::scene
