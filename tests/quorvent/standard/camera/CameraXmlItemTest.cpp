/*
 * Exercises how a camera is written to and read back from an XML item. Reading works by groups:
 * centre, size, limits, zoom and zoom limits each apply as a whole or not at all, so one absent or
 * unreadable value leaves its group untouched while the others still apply. Centre and zoom from
 * an item become targets, which the movement mode then carries into the current values frame by
 * frame. The fixture supplies a virtual clock and a fresh camera for each test.
 */
#include "quorvent/standard/camera/CameraXmlItem.h"

#include "quorvent/standard/camera/Camera.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace quorvent::standard::camera {
namespace {

// The returned node is only a handle into the document, so the caller has to keep the document
// alive while using it.
pugi::xml_node parseXml(pugi::xml_document& document, const std::string& text) {
    document.load_string(text.c_str());
    return document.document_element();
}

// Raw format leaves out indentation and line breaks, which lets the result be compared with one
// string literal.
std::string xmlText(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

class CameraXmlItemTest : public ::testing::Test {
protected:
    // Reads the item text into the camera.
    void load(const std::string& text) {
        pugi::xml_document document;
        camera.loadFromXml(parseXml(document, text));
    }

    testsupport::ScopedVirtualClock clock{0};
    Camera camera;
};

// Whole values are written without a decimal point (400, not 400.0), fractions as they are
// (300.25), and the children come in a fixed order.
TEST_F(CameraXmlItemTest, WritesEveryValueInTheRuntimeNumberForm) {
    camera.setSize(800, 600);
    camera.setLimit(-10, 0, 1000.5, 800);
    camera.centerOn(400, 300.25, true);
    camera.setZoomScaleLimits(0.5, 3);
    camera.setZoomScale(1.5, true);
    pugi::xml_document document;
    const pugi::xml_node item = camera.saveToXml(document);
    EXPECT_EQ(xmlText(item),
              "<item genre=\"Camera\"><x>400</x><y>300.25</y><w>800</w><h>600</h><limx>-10</limx><limy>0</limy>"
              "<limw>1000.5</limw><limh>800</limh><zoom>1.5</zoom><zoom_min>0.5</zoom_min><zoom_max>3</zoom_max>"
              "</item>");
}

TEST_F(CameraXmlItemTest, ReadingTheWrittenItemRestoresTheSettingsAndTargetsTheCentre) {
    Camera source;
    source.setSize(1024, 768);
    source.setLimit(0, 0, 2000, 1500);
    source.setZoomScaleLimits(0.25, 1.75);
    // The zoom of 1.25 lies inside the reading camera's initial limits of 0.1 to 2 as well as the
    // item's 0.25 to 1.75, so no clamping disturbs the round trip.
    source.centerOn(700, 500, true);
    source.setZoomScale(1.25, true);
    pugi::xml_document document;
    source.saveToXml(document);

    // Instant movement lets the single frame below reach the target; the centre must still be 0
    // before that frame runs.
    camera.setMovementBehaviour(MovementMode::instant, 0);
    camera.loadFromXml(document.first_child());
    EXPECT_EQ(camera.getSize().x, 1024);
    EXPECT_EQ(camera.getSize().y, 768);
    EXPECT_EQ(camera.getLimits().width, 2000);
    EXPECT_EQ(camera.getLimits().height, 1500);
    EXPECT_EQ(camera.getZoomMin(), 0.25);
    EXPECT_EQ(camera.getZoomMax(), 1.75);
    EXPECT_EQ(camera.getTargetZoomScale(), 1.25);
    EXPECT_EQ(camera.getTargetCenter().x, 700);
    EXPECT_EQ(camera.getTargetCenter().y, 500);
    EXPECT_EQ(camera.getCenter().x, 0) << "reached by the movement mode, not at once";

    camera.onFrame();
    EXPECT_EQ(camera.getCenter().x, 700);
    EXPECT_EQ(camera.getCenter().y, 500);
}

TEST_F(CameraXmlItemTest, AGroupWithAMissingMemberIsSkipped) {
    camera.setSize(800, 600);
    // Every group here is one value short: x without y, w without h, three of the four limits, and
    // a minimum zoom without a maximum. The expected values are those from before the load.
    load("<item><x>50</x><w>10</w><limx>1</limx><limy>2</limy><limw>3</limw><zoom_min>0.5</zoom_min></item>");
    EXPECT_EQ(camera.getTargetCenter().x, 0);
    EXPECT_EQ(camera.getSize().x, 800);
    EXPECT_EQ(camera.getLimits().x, 0);
    EXPECT_EQ(camera.getZoomMin(), 0.1);
}

TEST_F(CameraXmlItemTest, CentreAndZoomAloneSetTheTargetsOnly) {
    camera.setSize(800, 600);
    // Neither the element's name nor its genre is checked; only the children count.
    load("<anything genre=\"Other\"><x>50</x><y>60</y><zoom>1.5</zoom></anything>");
    EXPECT_EQ(camera.getTargetCenter().x, 50);
    EXPECT_EQ(camera.getTargetCenter().y, 60);
    EXPECT_EQ(camera.getTargetZoomScale(), 1.5);
    EXPECT_EQ(camera.getZoomScale(), 1);
    EXPECT_EQ(camera.getCenter().x, 0);
}

TEST_F(CameraXmlItemTest, TheZoomIsClampedByTheLimitsInForceBeforeTheItemsOwn) {
    // Zoom is applied before the zoom limits: 3 is cut to the initial maximum of 2, and only then
    // does the maximum become 4. Swapping the two steps would give a target of 3.
    load("<item><zoom>3</zoom><zoom_min>0.1</zoom_min><zoom_max>4</zoom_max></item>");
    EXPECT_EQ(camera.getTargetZoomScale(), 2);
    EXPECT_EQ(camera.getZoomMax(), 4);
}

TEST_F(CameraXmlItemTest, ReadsTheNumberAtTheStartOfTheFirstMatchingChild) {
    // Leading space, a plus sign and exponents are accepted, and text after the number is ignored:
    // " 12.5px" gives 12.5, "1e2" gives 100 and "+40;" gives 40. The second x is not looked at.
    load("<item><x> 12.5px</x><y>7</y><x>99</x><w>1e2</w><h>+40;</h></item>");
    EXPECT_EQ(camera.getTargetCenter().x, 12.5);
    EXPECT_EQ(camera.getTargetCenter().y, 7);
    EXPECT_EQ(camera.getSize().x, 100);
    EXPECT_EQ(camera.getSize().y, 40);
}

TEST_F(CameraXmlItemTest, AValueThatIsNoNumberSkipsItsGroupWithAWarning) {
    testsupport::RecordingLog log;
    camera.setSize(800, 600);
    // Three ways to have no number: words, an empty element, and an element holding only a child
    // element. The valid partners y=7 and h=5 are dropped with their groups, while zoom, a group
    // of its own, is applied.
    load(
        "<item><x>left</x><y>7</y><w></w><h>5</h><limx><b>1</b></limx><limy>1</limy><limw>1</limw><limh>1</limh>"
        "<zoom>1.5</zoom></item>");
    EXPECT_EQ(camera.getTargetCenter().x, 0);
    EXPECT_EQ(camera.getSize().x, 800);
    EXPECT_EQ(camera.getLimits().width, 0);
    EXPECT_EQ(camera.getTargetZoomScale(), 1.5) << "the other groups still apply";
    EXPECT_TRUE(log.contains("warning", "Camera item value \"x\" is not a number, its group skipped"));
    EXPECT_TRUE(log.contains("warning", "Camera item value \"w\" is not a number, its group skipped"));
    EXPECT_TRUE(log.contains("warning", "Camera item value \"limx\" is not a number, its group skipped"));
}

} // namespace
} // namespace quorvent::standard::camera
