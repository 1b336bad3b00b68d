/*
 * Checks that a model type behaves as a plain value: it reports an index, a text and whether it is
 * composed, compares by its composition kind and can key an ordered map. One parameterised test
 * runs fixed, simple and composed types through these accessors and through a ModelData built from
 * each, while the other tests cover equality, map lookup and an explicit frame rate.
 */
#include "quorvent/iso/model/ModelType.h"

#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quorvent::iso::model {
namespace {

using composition::utils::CompositionType;

struct TypeCase {
    ModelType type;
    std::int32_t index;
    std::string text;
    bool composed;
};

class ModelTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(ModelTypes, HaveTheirIndexTextAndComposition) {
    const TypeCase& c = GetParam();
    EXPECT_EQ(c.type.index(), c.index);
    EXPECT_EQ(c.type.toString(), c.text);
    EXPECT_EQ(c.type.isComposed(), c.composed);
    // No frame rate is passed, so the 15 expected below is the constructor's default.
    const ModelData data("robot", c.type);
    EXPECT_EQ(data.composed, c.composed);
    EXPECT_EQ(data.fps, 15);
    EXPECT_EQ(data.id, "robot");
    EXPECT_EQ(data.type, c.type);
    EXPECT_TRUE(data.metadata.empty());
}

// The composed kinds share index 2, so only the text tells them apart here.
INSTANTIATE_TEST_SUITE_P(
    Values, ModelTypes,
    testing::Values(TypeCase{ModelType::fix, 0, "fix", false}, TypeCase{ModelType::simple, 1, "simple", false},
                    TypeCase{ModelType::composed(CompositionType::simple), 2, "composed(simple)", true},
                    TypeCase{ModelType::composed(CompositionType::map), 2, "composed(map)", true},
                    TypeCase{ModelType::composed(CompositionType::layer), 2, "composed(layer)", true}));

TEST(ModelType, ComposedValuesAreEqualByCompositionType) {
    EXPECT_EQ(ModelType::composed(CompositionType::map), ModelType::composed(CompositionType::map));
    EXPECT_NE(ModelType::composed(CompositionType::map), ModelType::composed(CompositionType::layer));
    EXPECT_NE(ModelType::composed(CompositionType::simple), ModelType::simple);
    EXPECT_NE(ModelType::fix, ModelType::simple);
    EXPECT_EQ(ModelType::composed(CompositionType::layer).compositionType(), CompositionType::layer);
    EXPECT_FALSE(ModelType::fix.compositionType().has_value());
}

TEST(ModelType, KeysAMapByValue) {
    std::map<ModelType, int> byType;
    byType[ModelType::composed(CompositionType::map)] = 1;
    byType[ModelType::composed(CompositionType::layer)] = 2;
    byType[ModelType::simple] = 3;
    // The second write to composed(map) must replace the 1, leaving three keys after four writes.
    // An ordering by index alone would merge map and layer and leave two.
    byType[ModelType::composed(CompositionType::map)] = 4;
    EXPECT_EQ(byType.size(), 3u);
    EXPECT_EQ(byType.at(ModelType::composed(CompositionType::map)), 4);
    EXPECT_FALSE(byType.contains(ModelType::composed(CompositionType::simple)));
}

TEST(ModelData, KeepsAFrameRateGiven) {
    EXPECT_EQ(ModelData("robot", ModelType::simple, 12).fps, 12);
}

} // namespace
} // namespace quorvent::iso::model
