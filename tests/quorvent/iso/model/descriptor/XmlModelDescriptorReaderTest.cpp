/*
 * Feeds small XML descriptors through DescriptorReaderFactory and checks what the resulting reader
 * leaves in a ModelLibrary. Most tests build their text with descriptor(), run it through
 * readDescriptor(), and then inspect the returned library, storer and model data, often together
 * with a RecordingLog that is created before the read. The cases cover header defaults,
 * composition types, frame slots, offsets, start angles, sprite sheets and refusals. The last
 * tests use the factory directly, for text that does not parse and for readers that must not share
 * state.
 */
#include "quorvent/iso/model/descriptor/XmlModelDescriptorReader.h"

#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionGroup.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/storer/CompModelStorer.h"
#include "quorvent/iso/model/storer/ModelStorer.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::iso::model::descriptor {
namespace {

using composition::utils::CompositionType;

// Outcome of one read. The library exists from the start, while storer and data stay null when the
// reader refuses the descriptor.
struct Read {
    std::shared_ptr<ModelLibrary> lib = std::make_shared<ModelLibrary>();
    std::shared_ptr<storer::ModelStorer> storer;
    std::shared_ptr<ModelData> data;
};

// Makes a reader for the text, runs it and looks up the model data under the same id. The null
// check uses EXPECT_NE plus an if because gtest's ASSERT macros return without a value and so
// cannot be used in a function that returns one.
Read readDescriptor(const std::string& text, const std::string& id = "m") {
    Read result;
    DescriptorReaderFactory factory;
    const auto reader = factory.get(text, result.lib, id);
    EXPECT_NE(reader, nullptr);
    if (reader != nullptr) {
        result.storer = reader->read();
    }
    result.data = result.lib->getModelData(id);
    return result;
}

// Gives 8 directions of 4 frames, so 32 slots. Direction d and 1-based frame f land in slot d * 4
// + f - 1, the arithmetic behind the slot numbers in the tests that use this animation.
constexpr const char* walkAnimations = R"(<animations><animation name="walk" angles="8" length="4"/></animations>)";

// The resourceType element is appended here so that tests about other parts do not log the errors
// for missing display and depth types. Tests of incomplete descriptors write their XML by hand
// instead.
std::string descriptor(const std::string& header, const std::string& body = walkAnimations) {
    return "<model>" + header + body + R"(<resourceType display="bitmap-single" depth="bitmap-depth-zmap"/></model>)";
}

TEST(XmlModelDescriptorReader, AHeaderWithoutAttributesGivesASimpleModelAt15Fps) {
    testsupport::RecordingLog log;
    const Read read = readDescriptor(descriptor("<header/>"));
    ASSERT_NE(read.data, nullptr);
    EXPECT_EQ(read.data->type, ModelType::simple);
    EXPECT_EQ(read.data->fps, 15);
    EXPECT_TRUE(log.contains("warning", "fps not specified for model \"m\". Using default value \"15\"."));
    // The count guards against the same default being reported twice in one read.
    EXPECT_EQ(log.count("warning", "fps not specified for model \"m\". Using default value \"15\"."), 1u);
    ASSERT_NE(read.lib->getSimpleModel("m"), nullptr);
    EXPECT_EQ(read.lib->getSimpleModel("m")->getDataNb(), 32);
    ASSERT_NE(read.storer, nullptr);
    // A model without depth must not get the composed storer, so the cast has to fail although a
    // storer exists.
    EXPECT_EQ(std::dynamic_pointer_cast<storer::CompModelStorer>(read.storer), nullptr);
}

// The match is case-sensitive. An empty compType means a plain simple model, whereas an unknown
// one such as "Map" warns and falls back to a composed model of the simple kind, so the two
// defaults differ.
TEST(XmlModelDescriptorReader, ReadsTheCompositionTypeExactly) {
    struct Case {
        const char* compType;
        ModelType type;
        bool depth;
        bool warned;
    };
    const Case cases[] = {
        {"", ModelType::simple, false, false},
        {"simple", ModelType::composed(CompositionType::simple), false, false},
        {"map", ModelType::composed(CompositionType::map), true, false},
        {"layer", ModelType::composed(CompositionType::layer), true, false},
        {"Map", ModelType::composed(CompositionType::simple), false, true},
    };
    for (const Case& c : cases) {
        testsupport::RecordingLog log;
        const Read read = readDescriptor(descriptor(
            std::string(R"(<header fps="12" compType=")") + c.compType + "\"/>",
            std::string(walkAnimations) + R"(<elements><element name="body"/><element name="head"/></elements>)"));
        ASSERT_NE(read.data, nullptr) << c.compType;
        EXPECT_EQ(read.data->type, c.type) << c.compType;
        // Only map and layer carry depth, and the same flag predicts two results: the useDepth
        // metadata key and the choice of CompModelStorer.
        EXPECT_EQ(read.data->metadata.contains("useDepth"), c.depth) << c.compType;
        EXPECT_EQ(std::dynamic_pointer_cast<storer::CompModelStorer>(read.storer) != nullptr, c.depth) << c.compType;
        EXPECT_EQ(read.lib->getComposedModelZMap("m") != nullptr, std::string(c.compType) == "map");
        EXPECT_EQ(read.lib->getComposedModelZLayer("m") != nullptr, std::string(c.compType) == "layer");
        EXPECT_EQ(
            log.contains("warning",
                         "Can't parse model compType \"Map\" in model \"m\", using CompositionType.simple as default."),
            c.warned);
        if (read.data->composed) {
            const auto composed = read.lib->getComposedModel("m");
            ASSERT_NE(composed, nullptr);
            EXPECT_EQ(composed->elements().size(), 2u);
            EXPECT_EQ(composed->get("head")->getDataNb(), 32);
            // A composed model is filed apart from simple ones, so a lookup of the same id as a
            // simple model must find nothing.
            EXPECT_EQ(read.lib->getSimpleModel("m"), nullptr);
        }
    }
}

// Parsing stops at the first character that does not fit: "24fps" gives 24 and "fast" gives 0. A
// hexadecimal prefix is honoured, so "0x10" gives 16, and leading blanks are skipped. None of
// these is worth a warning.
TEST(XmlModelDescriptorReader, ReadsTheFrameRateAsAnIntegerPrefix) {
    const std::pair<const char*, int> cases[] = {{"24fps", 24}, {"fast", 0}, {"0x10", 16}, {" 7", 7}};
    for (const auto& [text, fps] : cases) {
        testsupport::RecordingLog log;
        // The empty resources element matters: a descriptor without one logs an error about
        // missing mark resources, and this test demands an empty log.
        const Read read = readDescriptor(
            descriptor(std::string("<header fps=\"") + text + "\"/>", std::string(walkAnimations) + "<resources/>"));
        EXPECT_EQ(read.data->fps, fps) << text;
        EXPECT_TRUE(log.entries().empty()) << text;
    }
}

TEST(XmlModelDescriptorReader, AnAnimationWithoutDirectionsOrFramesGetsOneOfEachWithAWarning) {
    testsupport::RecordingLog log;
    const Read read = readDescriptor(descriptor(
        R"(<header fps="10"/>)",
        R"(<animations><animation name="idle"/><animation name="sit" angles="0" length="3"/></animations>)"));
    const auto model = read.lib->getSimpleModel("m");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getAnimInfo("idle")->angles, 1);
    EXPECT_EQ(model->getAnimInfo("idle")->length, 1);
    EXPECT_EQ(model->getAnimInfo("sit")->angles, 1);
    // One direction of one frame for "idle" plus one direction of three frames for "sit" makes 4.
    // Had the zero angles been kept, "sit" would have no slots at all.
    EXPECT_EQ(model->getDataNb(), 4);
    EXPECT_TRUE(log.contains("warning",
                             "length of animation \"idle\" in model \"m\" not specified. Using default value \"1\"."));
    EXPECT_TRUE(log.contains("warning", "angles of animation \"sit\" in model \"m\" is \"0\", using \"1\"."));
}

// The resource attribute a is in tenths of a degree and f counts from 1. Here "pad" fills slots 0
// to 15, so "walk" starts at 16. An angle of 450 is 45 degrees, direction 1 of 8, and frame 3 is
// the third of 4, giving 16 + 1 * 4 + 2 = 22.
TEST(XmlModelDescriptorReader, SetsTheOffsetOfTheSlotOfEachResource) {
    const Read read = readDescriptor(descriptor(R"(<header fps="10"/>)",
                                                R"(<animations><animation name="pad" angles="1" length="16"/>
                                                   <animation name="walk" angles="8" length="4"/></animations>
                                                   <resources><element name="ignored"><animation name="walk">
                                                     <resource a="450" f="3" png_x="-12" png_y="-40"/>
                                                   </animation></element></resources>)"));
    const auto model = read.lib->getSimpleModel("m");
    EXPECT_EQ(model->getData(22)->getOffsetX(), -12);
    EXPECT_EQ(model->getData(22)->getOffsetY(), -40);
    EXPECT_EQ(model->getData(21)->getOffsetX(), 0);
    // The lowest angle given becomes the start angle, yet the slot checked above still counts its
    // direction from 0 degrees.
    EXPECT_DOUBLE_EQ(model->getAnimInfo("walk")->m_startAngle, 45);
}

// Each animation covers one case. "a" has angles 90, 0 and 270, so 0 wins whatever the order. "b"
// is listed without resources and keeps 360, while "c" is not listed and keeps 0. "d" uses the
// spelling "ressource", which is accepted when no "resource" is present. "e" mixes both spellings,
// and then only "resource" counts.
TEST(XmlModelDescriptorReader, StartAnglesAreTheSmallestResourceAngle) {
    const Read read = readDescriptor(
        descriptor(R"(<header fps="10"/>)",
                   R"(<animations><animation name="a" angles="4" length="1"/><animation name="b" angles="4" length="1"/>
                                                   <animation name="c" angles="4" length="1"/><animation name="d" angles="4" length="1"/>
                                                   <animation name="e" angles="4" length="1"/></animations>
                                                   <resources><element>
                                                     <animation name="a"><resource a="900" f="1"/><resource a="0" f="1"/><resource a="2700" f="1"/></animation>
                                                     <animation name="b"/>
                                                     <animation name="d"><ressource a="1800" f="1" png_x="5"/></animation>
                                                     <animation name="e"><resource a="900" f="1" png_x="6"/><ressource a="0" f="1" png_x="7"/></animation>
                                                   </element></resources>)"));
    const auto model = read.lib->getSimpleModel("m");
    EXPECT_DOUBLE_EQ(model->getAnimInfo("a")->m_startAngle, 0);
    EXPECT_DOUBLE_EQ(model->getAnimInfo("b")->m_startAngle, 360);
    EXPECT_DOUBLE_EQ(model->getAnimInfo("c")->m_startAngle, 0);
    EXPECT_DOUBLE_EQ(model->getAnimInfo("d")->m_startAngle, 180);
    // 180 degrees is direction 2 of 4, and with one frame per direction that is also the slot
    // offset.
    EXPECT_EQ(model->getData(model->getAnimInfo("d")->index + 2)->getOffsetX(), 5);
    const std::int32_t e = model->getAnimInfo("e")->index;
    EXPECT_EQ(model->getData(e + 1)->getOffsetX(), 6);
    EXPECT_EQ(model->getData(e)->getOffsetX(), 0) << "ressource ignored beside resource";
}

// Directions that start at 90 degrees lay out alike in every element, colour and depth.
TEST(XmlModelDescriptorReader, EveryElementModelTakesTheStartAngle) {
    const Read read =
        readDescriptor(descriptor(R"(<header fps="10" compType="map"/>)",
                                  R"(<animations><animation name="walk" angles="4" length="1"/></animations>
                                                   <elements><element name="body"/><element name="head"/></elements>
                                                   <resources><element name="body"><animation name="walk">
                                                     <resource a="900" f="1"/><resource a="1800" f="1"/>
                                                   </animation></element></resources>)"));
    // Only "body" has resources, with 90 as the smaller of its two angles. "head" must take the
    // same start, or the two elements would pick different directions for one angle when drawn
    // together.
    for (const char* element : {"body", "head"}) {
        for (const auto& record : {read.lib->getComposedModel("m")->get(element)->getAnimInfo("walk"),
                                   read.lib->getComposedModelZMap("m")->get(element)->getAnimInfo("walk")}) {
            ASSERT_NE(record, nullptr);
            EXPECT_DOUBLE_EQ(record->m_startAngle, 90) << element;
            EXPECT_EQ(record->degreesToIndex(90), 0) << element;
        }
    }
}

// Both bad frames of "b" would miss its slots 2 and 3: frame 0 would fall on slot 1, the last of
// "a", and frame 3 on slot 4, past the end of the model. Checking every slot shows that neither
// offset was written to a neighbour.
TEST(XmlModelDescriptorReader, SkipsResourcesThatPointOutsideTheirAnimation) {
    testsupport::RecordingLog log;
    const Read read = readDescriptor(descriptor(
        R"(<header fps="10"/>)",
        R"(<animations><animation name="a" angles="1" length="2"/><animation name="b" angles="1" length="2"/></animations>
                                                   <resources><element><animation name="b"><resource f="0" png_x="9"/><resource f="3" png_x="9"/></animation>
                                                   <animation name="zz"><resource f="1" png_x="9"/></animation></element></resources>)"));
    const auto model = read.lib->getSimpleModel("m");
    for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
        EXPECT_EQ(model->getData(i)->getOffsetX(), 0) << i;
    }
    EXPECT_TRUE(log.mentions("warning", "Frame \"0\" of animation \"b\" in model \"m\" is outside its \"2\" frames"));
    EXPECT_TRUE(log.contains("warning", "Animation \"zz\" of model \"m\" is not declared, skipping its resources."));
}

// Angle 900 with 8 directions is direction 2, so frame 2 is slot 2 * 4 + 1 = 9. The offset must
// reach the colour model and the depth model of "head" and leave "body" alone. Resources for
// "legs", which is not a declared element, must not disturb the read.
TEST(XmlModelDescriptorReader, ComposedMapModelsSetOffsetsInColourAndDepthFrames) {
    const Read read =
        readDescriptor(descriptor(R"(<header fps="10" compType="map"/>)",
                                  std::string(walkAnimations) +
                                      R"(<elements><element name="body" priority="5"/><element name="head"/></elements>
                                                       <Group type="persistent"><element name="body"/><element name="body"/></Group>
                                                       <Group name="hats"><element name="head"/></Group>
                                                       <resources><element name="head"><animation name="walk"><resource a="900" f="2" png_x="3" png_y="4"/></animation></element>
                                                       <element name="legs"><animation name="walk"><resource a="0" f="1" png_x="3"/></animation></element></resources>)"));
    EXPECT_EQ(read.lib->getComposedModel("m")->get("head")->getData(9)->getOffsetX(), 3);
    EXPECT_EQ(read.lib->getComposedModelZMap("m")->get("head")->getData(9)->getOffsetY(), 4);
    EXPECT_EQ(read.lib->getComposedModel("m")->get("body")->getData(9)->getOffsetX(), 0);
    const auto manager = read.lib->getCompositionManager("m");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getPriority("body"), 5);
    // "head" states no priority and comes second in the list, which gives it 2.
    EXPECT_EQ(manager->getPriority("head"), 2);
    // "body" is listed twice in the persistent group but is held once.
    EXPECT_EQ(manager->getPersistent().getElements().size(), 1u);
    ASSERT_NE(manager->getExclusion("hats"), nullptr);
    EXPECT_TRUE(manager->getExclusion("hats")->contains("head"));
}

// Atlas places are looked up by frame slot, so each table must already span all 32 slots when the
// places are read. A composed model keeps one manager per element under the id "m-body" or
// "m-head" and none under "m" itself, while a simple model uses its own id.
TEST(XmlModelDescriptorReader, SpriteSheetTablesHoldEveryFrameBeforeAtlasPlacesAreRead) {
    const std::string atlases = R"(<spritesheet><description file="color/body/walk/atlas.png" id="a0" element="body"/>
                                   <description file="color/head/walk/atlas.png" id="a1" element="head"/></spritesheet>
                                   <resources><element name="body"><animation name="walk">
                                   <resource a="900" f="4" atid="a0" atx="10" aty="20" atw="30" ath="40"/></animation></element></resources>)";
    const Read composed = readDescriptor(descriptor(
        R"(<header compType="simple"/>)", std::string(walkAnimations) +
                                              R"(<elements><element name="body"/><element name="head"/></elements>)" +
                                              atlases));
    EXPECT_EQ(composed.lib->getSpriteSheetManager("m"), nullptr);
    const auto body = composed.lib->getSpriteSheetManager("m-body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(composed.lib->getSpriteSheetManager("m-head"), nullptr);
    EXPECT_EQ(body->getSpriteSheetQuantity(), 1);
    EXPECT_EQ(composed.data->metadata.at("spritesheet"), "true");
    // Direction 2 of 8 at 90 degrees, frame 3: slot 11 of 32.
    const auto* place = body->getInfo(11);
    ASSERT_NE(place, nullptr);
    // The last slot exists but has no atlas place in the XML, so it yields null rather than an
    // empty place.
    EXPECT_EQ(body->getInfo(31), nullptr);
    EXPECT_NE(body->getSpriteSheet("a0"), nullptr);

    const Read simple =
        readDescriptor(descriptor("<header/>", std::string(walkAnimations) +
                                                   R"(<spritesheet><description file="atlas.png" id="s"/></spritesheet>
                                                                      <resources><element><animation name="walk"><resource a="0" f="1" atid="s" atw="2" ath="2"/></animation></element></resources>)"));
    ASSERT_NE(simple.lib->getSpriteSheetManager("m"), nullptr);
    // Angle 0 and frame 1 map to slot 0. The unnamed element is enough, since a simple model has
    // no elements to choose between.
    EXPECT_NE(simple.lib->getSpriteSheetManager("m")->getInfo(0), nullptr);
}

// Missing resource types and pivots are reported but do not stop the read, so the caller still
// gets a storer and model data. This differs from a missing header, which stores nothing.
TEST(XmlModelDescriptorReader, MissingPartsAreLoggedAndTheModelIsStillMade) {
    testsupport::RecordingLog log;
    const Read read = readDescriptor("<model><header fps=\"5\" compType=\"layer\"/>" + std::string(walkAnimations) +
                                     "<elements><element name=\"body\"/></elements></model>");
    ASSERT_NE(read.data, nullptr);
    ASSERT_NE(read.storer, nullptr);
    EXPECT_TRUE(log.contains("error", "Display resourceType not specified in model \"m. Using default value \"N/A\"."));
    EXPECT_TRUE(log.contains("error", "Depth resourceType not specified in model \"m. Using default value \"N/A\"."));
    EXPECT_TRUE(log.contains("error", "No mark resources found in xml, skipping model pivot settings for \"m\"."));
    // The "N/A" put in place of the missing type names no storing method, hence this further
    // entry.
    EXPECT_TRUE(log.contains("critical", "Can't create IStoringMethod from type \"N/A\", returning \"null\"."));
}

// The header check must come before anything is put in the library, so that a refused descriptor
// leaves no key behind.
TEST(XmlModelDescriptorReader, WithoutHeaderNothingIsStored) {
    testsupport::RecordingLog log;
    const Read read = readDescriptor("<model>" + std::string(walkAnimations) + "</model>");
    EXPECT_EQ(read.storer, nullptr);
    EXPECT_EQ(read.data, nullptr);
    EXPECT_TRUE(read.lib->getAllModelKey().empty());
    EXPECT_TRUE(log.contains("error", "No header present in xml file, failing creation of model \"m\"."));
}

// The limit applies to the total over the elements: 512 * 512 is 262144 frames for one, and five
// of them make 1310720. The refusal has to leave neither model data nor a composed model in the
// library.
TEST(XmlModelDescriptorReader, RefusesAComposedModelOfMoreFramesThanAModelMayHold) {
    testsupport::RecordingLog log;
    std::string elements;
    for (int i = 0; i < 5; ++i) {
        elements += "<element name=\"e" + std::to_string(i) + "\"/>";
    }
    const Read read = readDescriptor(
        descriptor(R"(<header compType="simple"/>)",
                   R"(<animations><animation name="a" angles="512" length="512"/></animations><elements>)" + elements +
                       "</elements>"));
    EXPECT_EQ(read.storer, nullptr);
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.lib->getComposedModel("m"), nullptr);
    EXPECT_TRUE(log.contains("error",
                             "Model \"m\" would hold \"1310720\" frames over its \"5\" elements, more than a "
                             "model may hold; nothing is stored."));
}

TEST(DescriptorReaderFactory, RefusesTextThatIsNoXmlAndSkipsLeadingDeclarations) {
    testsupport::RecordingLog log;
    DescriptorReaderFactory factory;
    const auto lib = std::make_shared<ModelLibrary>();
    EXPECT_EQ(factory.get("<model>\n  <header></model>", lib, "m"), nullptr);
    EXPECT_TRUE(log.contains("error",
                             "Can't read the descriptor of model \"m\": Start-end tags mismatch at line 2, "
                             "column 13."))
        << log.problems();
    // Empty text is refused in the same way, with a null reader.
    EXPECT_EQ(factory.get("", lib, "m"), nullptr);
    const auto reader =
        factory.get("<?xml version=\"1.0\"?><!-- made by hand -->\n" + descriptor("<header fps=\"3\"/>"), lib, "m");
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader->read(), nullptr);
    EXPECT_EQ(lib->getModelData("m")->fps, 3);
}

// Both readers are made before either is read, so a document kept in the factory and shared
// between them would show up here. The second read targets the same id and replaces the first
// one's data, leaving 4.
TEST(DescriptorReaderFactory, EachGetMakesAnIndependentReader) {
    DescriptorReaderFactory factory;
    const auto lib = std::make_shared<ModelLibrary>();
    const auto first = factory.get(descriptor("<header fps=\"3\"/>"), lib, "m");
    const auto second = factory.get(descriptor("<header fps=\"4\"/>"), lib, "m");
    ASSERT_NE(first, second);
    first->read();
    second->read();
    EXPECT_EQ(lib->getModelData("m")->fps, 4);
}

} // namespace
} // namespace quorvent::iso::model::descriptor
