/*
 * Checks which components ModelComponentFactory puts on an entity for each kind of model, and how
 * it hands them back to the Pool. A test calls addComponents with a model id, then looks at the
 * entity and the recorded log; the release tests go on to compare the pool's lists with the
 * objects the entity held. Pool is static state that outlives a test, so the fixture empties it
 * before and after each of its own. The parameterised suites run one body over the three
 * composition types, and another over models that have a header but lack their frames.
 */
#include "quorvent/iso/model/ModelComponentFactory.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/composition/components/AnimSimpleComposed.h"
#include "quorvent/iso/composition/components/AnimZLayerComposed.h"
#include "quorvent/iso/composition/components/AnimZMapComposed.h"
#include "quorvent/iso/composition/components/Composition.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::model {
namespace {

using animation::components::Animated;
using composition::components::AnimComposed;
using composition::components::AnimSimpleComposed;
using composition::components::AnimZLayerComposed;
using composition::components::AnimZMapComposed;
using composition::components::Composition;
using composition::utils::ComposerProvider;
using composition::utils::CompositionManager;
using composition::utils::CompositionType;
using core::entity::Entity;
using standard::components::Display;
using testsupport::RecordingLog;
using testsupport::frames::frameModel;
using testsupport::frames::solidImage;
using tools::container::classKey;
using tools::container::Pool;

// Data is what a frame holds: images, depth maps or depth layers. One template therefore builds
// the parallel models of a composed id with the same elements and the same animations. Every call
// makes new objects, so two ids never share a model and a pointer comparison tells them apart.
template <class Data>
std::shared_ptr<ComposedModel<Data>> bodyAndHead() {
    auto composed = std::make_shared<ComposedModel<Data>>();
    for (const char* element : {"body", "head"}) {
        auto model = std::make_shared<IsoAssetModel<Data>>();
        // Lengths of 2 and 3, each times 4, give 8 + 12 = 20 slots for an element. That is the
        // number the composed test expects of getDataNb, so a change here has to be carried over
        // there.
        model->addAnim("Idle", 2, 4);
        model->addAnim("Walk", 3, 4);
        composed->set(element, model);
    }
    return composed;
}

// A library with a fix model "lamp", a frame model "walker" at 12 frames a second, and a model of
// elements body and head of each composition type: "robot-simple", "robot-map" and "robot-layer".
class Factory : public testing::Test {
protected:
    // The factory already exists when this runs, but it shares the library by pointer. Headers and
    // models set here, or later inside a test, are therefore seen by addComponents.
    void SetUp() override {
        Pool::clear();
        add("lamp", ModelType::fix);
        library->setFixModel("lamp", lamp);
        add("walker", ModelType::simple, 12);
        library->setSimpleModel("walker", walker);
        // Each robot gets the images and both depth models, whatever its type. As the data are
        // alike for all three, the class of animation that comes out has to follow from the type
        // in the header, not from which depth model happens to be there.
        for (const auto* type : {&CompositionType::simple, &CompositionType::map, &CompositionType::layer}) {
            const std::string id = "robot-" + type->toString();
            add(id, ModelType::composed(*type));
            library->setComposedModel(id, bodyAndHead<display::img::ImageInterface>());
            library->setComposedModelZMap(id, bodyAndHead<composition::utils::zmap::ZMap>());
            library->setComposedModelZLayer(id, bodyAndHead<composition::utils::layer::ZLayer::Stack>());
            auto manager = std::make_shared<CompositionManager>(id);
            manager->setAvailableElements({"body", "head"});
            library->setCompositionManager(id, manager);
        }
    }
    void TearDown() override { Pool::clear(); }

    // Stores a header alone, without frames; tests use this to declare a model whose frames are
    // missing. The default of 15 frames a second is the rate the composed test reads back from the
    // animation.
    void add(const std::string& id, const ModelType& type, std::int32_t fps = 15) {
        library->setModelData(id, std::make_shared<ModelData>(id, type, fps));
    }

    // Comparing the full number of component classes catches a component that was added without
    // being asked for, which checks on single classes would miss.
    [[nodiscard]] std::size_t componentCount() const { return entity->getComponentClasses().size(); }

    RecordingLog log;
    std::shared_ptr<ModelLibrary> library = std::make_shared<ModelLibrary>();
    std::shared_ptr<ComposerProvider> composers = std::make_shared<ComposerProvider>();
    // Members are built in the order they are declared, so library and composers have to stay
    // above the factory that takes them in its initialiser.
    ModelComponentFactory factory{library, composers};
    std::shared_ptr<Entity> entity = std::make_shared<Entity>("robot1");
    std::shared_ptr<ModelLibrary::FixModel> lamp =
        std::make_shared<ModelLibrary::FixModel>(solidImage(4, 4, 0xFFFF0000u), -2, -4);
    std::shared_ptr<ModelLibrary::SimpleModel> walker = frameModel({{"Idle", 2, 4}, {"Walk", 3, 4}});
};

// An id without a header is the one case in the fixture's tests where addComponents answers false.
// Reading entry 0 also requires the warning to be the first thing recorded, so anything logged
// during SetUp would break this test.
TEST_F(Factory, AnUnknownModelAddsNothing) {
    EXPECT_FALSE(factory.addComponents(*entity, "ghost"));
    EXPECT_EQ(log.count("warning", "model \"ghost\" doesn't exists in library."), 1u);
    EXPECT_EQ(log.entries().at(0).flag1, "model");
    EXPECT_EQ(componentCount(), 0u);
}

TEST_F(Factory, AFixModelGivesOnlyADisplayOfItsImage) {
    ASSERT_TRUE(factory.addComponents(*entity, "lamp"));
    ASSERT_TRUE(entity->has<Display>());
    // Compares pointers: the Display must hold the library's own object, not a copy of it.
    EXPECT_EQ(entity->get<Display>()->getImage(), lamp);
    EXPECT_TRUE(entity->get<Display>()->visible);
    EXPECT_EQ(componentCount(), 1u);
}

// The header "shadow" exists but no fix model was set for it. The answer is still true, and the
// entity still gets its Display.
TEST_F(Factory, AFixModelWithoutImageGivesADisplayWithoutOne) {
    add("shadow", ModelType::fix);
    ASSERT_TRUE(factory.addComponents(*entity, "shadow"));
    ASSERT_TRUE(entity->has<Display>());
    EXPECT_EQ(entity->get<Display>()->getImage(), nullptr);
}

TEST_F(Factory, AFrameModelIsAnimatedAtItsFrameRate) {
    ASSERT_TRUE(factory.addComponents(*entity, "walker"));
    ASSERT_TRUE(entity->has<Display>());
    EXPECT_EQ(entity->get<Display>()->getImage(), nullptr);
    const auto animated = entity->get<Animated>();
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->model, walker);
    ASSERT_NE(animated->animation, nullptr);
    EXPECT_EQ(animated->animation->fps, 12);
    EXPECT_EQ(animated->animation->getAnimLength("Idle"), 2);
    EXPECT_EQ(animated->animation->getAnimLength("Walk"), 3);
    // The name the animation starts with is left open here. What must hold is that m_animInfo is
    // the model's entry for that very name, so the two can't be set independently of each other.
    EXPECT_EQ(animated->m_animInfo, walker->getAnimInfo(animated->animation->getAnimName()));
    EXPECT_FALSE(entity->has<Composition>());
    EXPECT_EQ(componentCount(), 2u);
}

// fitsKind is a plain function pointer, so the lambdas given for it can't capture anything. The
// library and the provider come in as arguments because they exist only once a fixture has been
// built, long after the cases were listed.
struct ComposedCase {
    std::string id;
    bool usePriority;
    // Whether the component under Animated is of the expected class and holds the composer and the depth
    // model of its kind.
    bool (*fitsKind)(const AnimComposed&, const ModelLibrary&, const ComposerProvider&);
};

// Factory is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ComposedFactory : public Factory, public testing::WithParamInterface<ComposedCase> {};

TEST_P(ComposedFactory, GivesADisplayAComposedAnimationAndAComposition) {
    const ComposedCase& c = GetParam();
    ASSERT_TRUE(factory.addComponents(*entity, c.id));
    ASSERT_TRUE(entity->has<Display>());
    EXPECT_EQ(entity->get<Display>()->getImage(), nullptr);
    // The component is looked up as Animated although the object is of a derived class; the cast
    // gets back to the composed part.
    const auto animated = std::dynamic_pointer_cast<AnimComposed>(entity->get<Animated>());
    ASSERT_NE(animated, nullptr);
    EXPECT_TRUE(c.fitsKind(*animated, *library, *composers));
    EXPECT_EQ(animated->m_elems, library->getComposedModel(c.id));
    EXPECT_EQ(animated->animation->fps, 15);
    EXPECT_EQ(animated->model->getDataNb(), 20);
    const auto composition = entity->get<Composition>();
    ASSERT_NE(composition, nullptr);
    EXPECT_EQ(composition->manager, library->getCompositionManager(c.id));
    EXPECT_EQ(composition->get_usePriority(), c.usePriority);
    EXPECT_TRUE(composition->get_usePersistent());
    // Both body and head are available in the manager, yet a new composition starts with body
    // alone chosen.
    EXPECT_EQ(composition->getChoosenElements(), std::vector<std::string>{"body"});
    // Display, Animated and Composition. The derived animation counts once, under Animated.
    EXPECT_EQ(componentCount(), 3u);
}

// The test's name is the id from its seventh character on, so "robot-map" gives "map". This drops
// the hyphen, which googletest doesn't accept in a name; a new id needs a prefix of the same
// length.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ComposedFactory,
    testing::Values(ComposedCase{"robot-simple", true,
                                 [](const AnimComposed& a, const ModelLibrary&, const ComposerProvider& p) {
                                     // A cast to the wrong class gives null, and the && then stops
                                     // before the composer is read.
                                     const auto* anim = dynamic_cast<const AnimSimpleComposed*>(&a);
                                     return anim != nullptr && anim->m_composer == p.getSimple();
                                 }},
                    ComposedCase{"robot-map", false,
                                 [](const AnimComposed& a, const ModelLibrary& l, const ComposerProvider& p) {
                                     const auto* anim = dynamic_cast<const AnimZMapComposed*>(&a);
                                     // The id is spelled out because the lambda can't see its
                                     // case. It has to stay equal to the id given two lines above
                                     // the check.
                                     return anim != nullptr && anim->m_composer == p.getZMap() &&
                                            anim->m_zmaps == l.getComposedModelZMap("robot-map");
                                 }},
                    ComposedCase{"robot-layer", false,
                                 [](const AnimComposed& a, const ModelLibrary& l, const ComposerProvider& p) {
                                     const auto* anim = dynamic_cast<const AnimZLayerComposed*>(&a);
                                     return anim != nullptr && anim->m_composer == p.getZLayer() &&
                                            anim->m_zlayers == l.getComposedModelZLayer("robot-layer");
                                 }}),
    [](const auto& info) { return info.param.id.substr(6); });

// The text in missing is put into the expected error message, so it has to match the factory's
// wording exactly.
struct MissingCase {
    std::string id;
    ModelType type;
    const char* missing;
};

class MissingFrames : public Factory, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFrames, GiveADisplayWithoutImageAndAnError) {
    const MissingCase& c = GetParam();
    add(c.id, c.type);
    // With its images in place the map case gets past the first lookup and fails on the depth
    // maps, hence "depth-map model". The layer case gets no images, so its error names the
    // "composed model" instead.
    if (c.type == ModelType::composed(CompositionType::map)) {
        library->setComposedModel(c.id, bodyAndHead<display::img::ImageInterface>());
    }
    ASSERT_TRUE(factory.addComponents(*entity, c.id));
    ASSERT_TRUE(entity->has<Display>());
    EXPECT_EQ(entity->get<Display>()->getImage(), nullptr);
    EXPECT_EQ(componentCount(), 1u);
    EXPECT_TRUE(log.contains("error", "model \"" + c.id + "\" has no " + c.missing +
                                          " in library, its entity gets a display without image."));
}

// These ids are written with underscores because they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MissingFrames,
    testing::Values(MissingCase{"ghost_walker", ModelType::simple, "frame model"},
                    MissingCase{"ghost_robot", ModelType::composed(CompositionType::simple), "composed model"},
                    MissingCase{"half_robot", ModelType::composed(CompositionType::map), "depth-map model"},
                    MissingCase{"flat_robot", ModelType::composed(CompositionType::layer), "composed model"}),
    [](const auto& info) { return info.param.id; });

// A function registered for a type takes the place of the built-in creation. It adds nothing here,
// so the entity stays empty although addComponents answers true; "lamp" has another type and still
// gets its Display.
TEST_F(Factory, CustomCreationReplacesTheBuiltInOneOfItsKind) {
    std::vector<std::string> calls;
    factory.customCreationFuncs[ModelType::simple] = [&](Entity& e, const ModelData& data, ModelLibrary& l) {
        EXPECT_EQ(&e, entity.get());
        EXPECT_EQ(&l, library.get());
        calls.push_back(data.id);
    };
    add("crawler", ModelType::simple);
    EXPECT_TRUE(factory.addComponents(*entity, "walker"));
    EXPECT_TRUE(factory.addComponents(*entity, "crawler"));
    EXPECT_EQ(calls, (std::vector<std::string>{"walker", "crawler"}));
    EXPECT_EQ(componentCount(), 0u);
    EXPECT_TRUE(factory.addComponents(*entity, "lamp"));
    EXPECT_TRUE(entity->has<Display>());
}

// The key built here has to equal the one in the header of "robot-map", which came from a separate
// call to composed. It must also differ from the layer type, or the second addComponents would
// raise calls to 2.
TEST_F(Factory, CustomCreationIsFoundByCompositionType) {
    int calls = 0;
    factory.customCreationFuncs[ModelType::composed(CompositionType::map)] = [&](Entity&, const ModelData&,
                                                                                 ModelLibrary&) { ++calls; };
    EXPECT_TRUE(factory.addComponents(*entity, "robot-map"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(componentCount(), 0u);
    EXPECT_TRUE(factory.addComponents(*entity, "robot-layer"));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(std::dynamic_pointer_cast<AnimZLayerComposed>(entity->get<Animated>()), nullptr);
}

TEST_F(Factory, AddingTwiceLeavesOneComponentOfEachClass) {
    ASSERT_TRUE(factory.addComponents(*entity, "robot-map"));
    // Holding the first animation keeps it alive, so its address can't be reused by the second one
    // and make the comparison below fail by chance.
    const auto first = entity->get<Animated>();
    ASSERT_TRUE(factory.addComponents(*entity, "robot-map"));
    EXPECT_NE(entity->get<Animated>(), first);
    EXPECT_EQ(componentCount(), 3u);
}

TEST_F(Factory, ReleasingAFixEntityGivesItsDisplayBack) {
    ASSERT_TRUE(factory.addComponents(*entity, "lamp"));
    const auto display = entity->get<Display>();
    factory.releaseComponents(*entity);
    // Release resets the Display before pooling it: its filters and its image are gone.
    EXPECT_EQ(display->filters, nullptr);
    EXPECT_EQ(display->getImage(), nullptr);
    // Release doesn't take the component off the entity. Entity and pool now refer to one object,
    // and Pool::get may hand it to somebody else.
    EXPECT_EQ(entity->get<Display>(), display);
    EXPECT_EQ(Pool::getPool(classKey<Display>()).size(), 1u);
    EXPECT_EQ(Pool::get<Display>(), display);
}

TEST_F(Factory, ReleasingAComposedEntityPoolsItsAnimationByItsOwnClass) {
    ASSERT_TRUE(factory.addComponents(*entity, "robot-map"));
    // The animation sits on the entity under Animated but has to be pooled under AnimZMapComposed.
    // Filed under Animated, it could later be handed out to a caller wanting a plain one.
    const auto animated = std::dynamic_pointer_cast<AnimZMapComposed>(entity->get<Animated>());
    const auto composition = entity->get<Composition>();
    factory.releaseComponents(*entity);
    EXPECT_EQ(animated->m_zmaps, nullptr);
    EXPECT_EQ(animated->model, nullptr);
    EXPECT_EQ(Pool::get<AnimZMapComposed>(), animated);
    EXPECT_TRUE(Pool::getPool(classKey<Animated>()).empty());
    EXPECT_EQ(entity->get<Composition>(), composition);
    EXPECT_EQ(Pool::getPool(classKey<Display>()).size(), 1u);
}

// Once customReleaseFunc is set, the built-in release is skipped altogether: nothing reaches the
// pool and the Display keeps its filters.
TEST_F(Factory, ACustomReleaseRunsAlone) {
    ASSERT_TRUE(factory.addComponents(*entity, "lamp"));
    int calls = 0;
    factory.customReleaseFunc = [&](Entity& e) {
        EXPECT_EQ(&e, entity.get());
        ++calls;
    };
    factory.releaseComponents(*entity);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Pool::getPool(classKey<Display>()).empty());
    EXPECT_NE(entity->get<Display>()->filters, nullptr);
}

TEST_F(Factory, ReleaseWithoutStepKeepsTheComponentAsItIs) {
    ASSERT_TRUE(factory.addComponents(*entity, "lamp"));
    const auto display = entity->get<Display>();
    // The false leaves out the reset that releaseComponents performs. The Display is pooled all
    // the same, so whoever gets it next finds the filters still set.
    ModelComponentFactory::release<Display>(*entity, false);
    EXPECT_NE(display->filters, nullptr);
    EXPECT_EQ(Pool::get<Display>(), display);
}

// Covers both forms, with and without the reset. A lookup that finds nothing must not put a null
// entry into a pool, where a later get would return it.
TEST_F(Factory, ReleasingAClassTheEntityLacksDoesNothing) {
    ModelComponentFactory::release<Composition>(*entity, false);
    ModelComponentFactory::release<Display>(*entity);
    EXPECT_TRUE(Pool::getPool(classKey<Composition>()).empty());
    EXPECT_TRUE(Pool::getPool(classKey<Display>()).empty());
}

TEST(ModelComponentFactory, StandsInForAMissingLibraryOrProvider) {
    // The log is declared before the factory because both errors are reported while the factory is
    // being constructed.
    RecordingLog log;
    ModelComponentFactory factory(nullptr, nullptr);
    EXPECT_TRUE(log.mentions("error", "without model library"));
    EXPECT_TRUE(log.mentions("error", "without composer provider"));
    Entity entity("e");
    // With null given for the library, the call still has to run through and answer false, as for
    // any id the library doesn't know.
    EXPECT_FALSE(factory.addComponents(entity, "lamp"));
}

} // namespace
} // namespace quorvent::iso::model
