/*
 * Checks the script values that hold a list of POIs, a mini game address or one of the two, along
 * with the actions and the condition that read, measure and convert them. Small builders make the
 * values, `made` hands them over by parameter position, and `runs` executes an action and reports
 * whether it completed within the call. Results are then read from the output value and from a
 * RecordingLog, which is set up before the code whose messages it collects.
 */
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ConvertToListOfPOI.h"
#include "game/scenarioScript/mixed/ConvertToMiniGame.h"
#include "game/scenarioScript/mixed/IsAListOfPOI.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/GetPOI.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/ListSize.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "support/RecordingLog.h"
#include "support/ScopedRandom.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionInt::IntValue;
using scenarioScript::minigame::MiniGameValue;
using scenarioScript::mixed::ConvertToListOfPOI;
using scenarioScript::mixed::ConvertToMiniGame;
using scenarioScript::mixed::IsAListOfPOI;
using scenarioScript::mixed::ListOrGameValue;
using scenarioScript::poi::GetPOI;
using scenarioScript::poi::ListOfPOIValue;
using scenarioScript::poi::ListSize;
using scenarioScript::poi::POIValue;
using testsupport::scripts::made;

ListOfPOIValue::List addresses(std::vector<ScriptValue> elements) {
    return std::make_shared<const ScriptValue::Array>(std::move(elements));
}

std::shared_ptr<ListOfPOIValue> list(const std::string& name, ListOfPOIValue::List elements) {
    auto value = std::make_shared<ListOfPOIValue>(std::move(elements));
    value->setExtName(name);
    value->setStartUrl("https://poi.test/" + name + "/start");
    value->setEndUrl("https://poi.test/" + name + "/end");
    return value;
}

std::shared_ptr<POIValue> poi(const std::string& address) {
    auto value = std::make_shared<POIValue>();
    value->setValue(address);
    return value;
}

std::shared_ptr<MiniGameValue> game(std::optional<std::string> address) {
    auto value = std::make_shared<MiniGameValue>();
    value->setValue(std::move(address));
    return value;
}

// A null argument leaves its side unset, so two nulls give a value holding neither. Setting a game
// drops the list, so if both were given just the game would remain.
std::shared_ptr<ListOrGameValue> holding(std::shared_ptr<ListOfPOIValue> list, std::shared_ptr<MiniGameValue> game) {
    auto mixed = std::make_shared<ListOrGameValue>();
    if (list) {
        mixed->setList(std::move(list));
    }
    if (game) {
        mixed->setGame(std::move(game));
    }
    return mixed;
}

// Runs the action and tells whether it completed within the call.
bool runs(quorvent::scripts::actions::Action& action) {
    bool done = false;
    // Registered before execute(), because a completion during the call would otherwise be missed.
    action.completed.addOnce([&done] { done = true; });
    action.execute();
    return done;
}

TEST(PoiValuesTest, AnUnfilledListIsEmptyAndNamedUnknownWithARandomNumber) {
    struct Case {
        double draw;
        std::string name;
    };
    // The numbers fit the draw times 999999 with the fraction dropped: 0.5 gives 499999.5 and so
    // 499999, and 0.9999999 gives about 999998.9 and so 999998.
    for (const Case& test :
         std::vector<Case>{{0, "unknown-0"}, {0.5, "unknown-499999"}, {0.9999999, "unknown-999998"}}) {
        testsupport::ScopedRandom random({test.draw});
        const ListOfPOIValue value;
        EXPECT_EQ(value.getExtName(), test.name);
        EXPECT_EQ(value.getStartUrl(), "");
        EXPECT_EQ(value.getEndUrl(), "");
        ASSERT_NE(value.getList(), nullptr);
        EXPECT_TRUE(value.getList()->empty());
        EXPECT_EQ(value.getValue().toText(), "[]");
    }
}

TEST(PoiValuesTest, AListHoldsTheVeryArrayItIsGiven) {
    const auto elements = addresses({"a", "b"});
    ListOfPOIValue value(elements);
    // Shared pointers compare by address, so this proves that the array is shared and not an equal
    // copy.
    EXPECT_EQ(value.getList(), elements);
    const auto other = addresses({"c"});
    value.setValue(other);
    EXPECT_EQ(value.getList(), other);
    ASSERT_NE(value.getValue().asArray(), nullptr);
    EXPECT_EQ(value.getValue().toText(), "[c]");
}

TEST(PoiValuesTest, AnInitialValueChangesNoListOrMixedValueAndOtherIndexesAreErrors) {
    testsupport::RecordingLog log;
    const auto elements = addresses({"a"});
    auto listValue = list("tour", elements);
    // Index 0 is accepted without a message, yet the text that looks like a list is not turned
    // into elements.
    listValue->setParameter(0, ScriptValue("[x,y]"));
    auto mixed = holding(nullptr, game("https://game.test/"));
    mixed->setParameter(0, ScriptValue("anything"));
    EXPECT_EQ(listValue->getList(), elements);
    EXPECT_EQ(listValue->getExtName(), "tour");
    EXPECT_EQ(mixed->getGame()->getValue().toText(), "https://game.test/");
    EXPECT_TRUE(log.entries().empty());

    listValue->setParameter(1, ScriptValue("x"));
    mixed->setParameter(2, ScriptValue("y"));
    EXPECT_EQ(log.count("error",
                        "ERROR in component type : [class ListOfPOIValue]setParameter() => Invalid "
                        "index : 1 --- value : x"),
              1u)
        << log.problems();
    // Two entries in all, one of them counted above, so the mixed value also logged its refused
    // index and nothing else was reported.
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(PoiValuesTest, AMixedValueHoldsAListOrAGameNeverBoth) {
    const auto tour = list("tour", addresses({"a"}));
    const auto play = game("https://game.test/");
    auto mixed = std::make_shared<ListOrGameValue>();
    // The condition is built once, while the mixed value is empty, and asked again after each
    // change. It must therefore look at the mixed value when asked and not remember an earlier
    // answer.
    const auto isList = made<IsAListOfPOI>(mixed);
    EXPECT_FALSE(mixed->isList());
    EXPECT_TRUE(mixed->getValue().isNull());
    EXPECT_FALSE(isList->toBool());

    mixed->setList(tour);
    EXPECT_TRUE(mixed->isList());
    EXPECT_EQ(mixed->getList(), tour);
    EXPECT_EQ(mixed->getGame(), nullptr);
    EXPECT_EQ(mixed->getValue().asComponent(), tour);
    EXPECT_TRUE(isList->toBool());

    mixed->setGame(play);
    EXPECT_FALSE(mixed->isList());
    EXPECT_EQ(mixed->getList(), nullptr);
    EXPECT_EQ(mixed->getGame(), play);
    EXPECT_EQ(mixed->getValue().asComponent(), play);
    EXPECT_FALSE(isList->toBool());
}

TEST(PoiValuesTest, ParametersOfAnotherClassAreTypeErrors) {
    EXPECT_THROW(made<IsAListOfPOI>(std::make_shared<POIValue>()), std::invalid_argument);
    EXPECT_THROW(made<GetPOI>(std::make_shared<ListOrGameValue>()), std::invalid_argument);
    // The list and the index fit their places here, so the exception can come just from the third
    // parameter, a mini game where the POI output belongs.
    EXPECT_THROW(made<GetPOI>(list("l", nullptr), std::make_shared<IntValue>(), game("g")), std::invalid_argument);
    EXPECT_THROW(made<ConvertToMiniGame>(std::make_shared<ListOrGameValue>(), poi("p")), std::invalid_argument);
}

TEST(PoiValuesTest, GetPoiClampsTheIndexIntoTheList) {
    const auto tour = list("tour", addresses({"first", ScriptValue(2.5), "third"}));
    struct Case {
        std::int32_t index;
        std::string address;
    };
    // Indexes below 0 land on the first element and those past the end on the last: with three
    // elements, -1 becomes 0 and 7 becomes 2. Index 1 holds a number, which reaches the output as
    // the text "2.5".
    const std::vector<Case> cases{{-1, "first"}, {0, "first"}, {1, "2.5"}, {2, "third"}, {7, "third"}};
    for (const Case& test : cases) {
        auto out = poi("before");
        auto action = made<GetPOI>(tour, testsupport::scripts::intValue(test.index), out);
        EXPECT_TRUE(runs(*action)) << test.index;
        EXPECT_EQ(out->getValue().toText(), test.address) << test.index;
    }
}

TEST(PoiValuesTest, GetPoiOnAnEmptyListWarnsAndKeepsTheOutput) {
    testsupport::RecordingLog log;
    auto out = poi("before");
    // Null elements count as an empty list, so there is nothing to clamp the index to; the action
    // warns, leaves the output alone and still completes.
    auto action = made<GetPOI>(list("tour", nullptr), testsupport::scripts::intValue(0), out);
    EXPECT_TRUE(runs(*action));
    EXPECT_EQ(out->getValue().toText(), "before");
    ASSERT_EQ(log.count("warning", "ListOfPOI is empty, skipping GetPOI."), 1u);
    for (const auto& entry : log.entries()) {
        if (entry.criticality == "warning") {
            EXPECT_EQ(entry.flag1, "script");
            EXPECT_EQ(entry.flag2, "poi");
        }
    }
}

TEST(PoiValuesTest, ListSizeCountsTheList) {
    for (const auto& elements : {addresses({}), addresses({"a", "b", "c"})}) {
        // No list can have the size -4, so an output that was not written would be noticed.
        auto size = testsupport::scripts::intValue(-4);
        auto action = made<ListSize>(list("tour", elements), size);
        EXPECT_TRUE(runs(*action));
        EXPECT_EQ(size->toInt(), static_cast<std::int32_t>(elements->size()));
    }
    // A list the externs file gave no "list": empty.
    auto size = testsupport::scripts::intValue(-4);
    EXPECT_TRUE(runs(*made<ListSize>(std::make_shared<ListOfPOIValue>(), size)));
    EXPECT_EQ(size->toInt(), 0);
}

TEST(PoiValuesTest, ConvertingToAListCopiesNameAddressesAndTheVeryArray) {
    testsupport::RecordingLog log;
    const auto source = list("tour", addresses({"a", "b"}));
    auto out = std::make_shared<ListOfPOIValue>();
    EXPECT_TRUE(runs(*made<ConvertToListOfPOI>(holding(source, nullptr), out)));
    EXPECT_EQ(out->getExtName(), "tour");
    EXPECT_EQ(out->getStartUrl(), "https://poi.test/tour/start");
    EXPECT_EQ(out->getEndUrl(), "https://poi.test/tour/end");
    EXPECT_EQ(out->getList(), source->getList());
    EXPECT_TRUE(log.entries().empty()) << log.problems();
}

TEST(PoiValuesTest, ConvertingToAListWithoutOneIsAnErrorNamingTheMixedValue) {
    testsupport::RecordingLog log;
    const auto before = list("kept", addresses({"x"}));
    const auto elements = before->getList();
    // One log serves both rounds, which works because the messages differ by id: "node-17" for the
    // first and "null" for the mixed value without one.
    for (const auto& [mixed, id] : std::vector<std::pair<std::shared_ptr<ListOrGameValue>, std::optional<std::string>>>{
             {holding(nullptr, game("https://game.test/")), "node-17"}, {holding(nullptr, nullptr), std::nullopt}}) {
        mixed->setNodeId(id);
        EXPECT_TRUE(runs(*made<ConvertToListOfPOI>(mixed, before)));
        EXPECT_EQ(log.count("error", "There's no ListOfPOI in the ListOrGame value (id : " + id.value_or("null") +
                                         "), skipping."),
                  1u)
            << log.problems();
    }
    // Both conversions completed in spite of their error, and the output still has its name and
    // its very array.
    EXPECT_EQ(before->getExtName(), "kept");
    EXPECT_EQ(before->getList(), elements);
}

TEST(PoiValuesTest, ConvertingToAMiniGameCopiesANonEmptyAddressOnly) {
    const std::string warning = "There's no MiniGame in the ListOrGame value, out MiniGame value not changed.";
    struct Case {
        std::string what;
        std::shared_ptr<ListOrGameValue> mixed;
        std::string out;
    };
    // Four different reasons for having no usable address lead to the same result: one warning and
    // an untouched output. An empty address is treated like a missing one and does not overwrite
    // anything.
    const std::vector<Case> cases{
        {"a game", holding(nullptr, game("https://game.test/play")), "https://game.test/play"},
        {"an empty address", holding(nullptr, game("")), "before"},
        {"no address", holding(nullptr, game(std::nullopt)), "before"},
        {"a list", holding(list("tour", addresses({"a"})), nullptr), "before"},
        {"nothing", holding(nullptr, nullptr), "before"},
    };
    for (const Case& test : cases) {
        testsupport::RecordingLog log;
        auto out = game("before");
        EXPECT_TRUE(runs(*made<ConvertToMiniGame>(test.mixed, out))) << test.what;
        EXPECT_EQ(out->getValue().toText(), test.out) << test.what;
        // The expected text doubles as the switch: "before" means nothing was copied, so one
        // warning is due, and a copied address must come without it. The log is new in each round,
        // so warnings do not add up.
        EXPECT_EQ(log.count("warning", warning), test.out == "before" ? 1u : 0u) << test.what;
    }
}

} // namespace
