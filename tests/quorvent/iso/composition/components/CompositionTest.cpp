/*
 * Checks the rules that turn the elements chosen for a model into the list actually shown. The
 * manager holds what the model offers: available elements, priorities, exclusions and persistent
 * elements. Each composition keeps its chosen list and derives `activeElements` from it, adding
 * persistent elements and sorting by priority as its two switches say. `changed` is raised when
 * the shown list changes, and the tests lower it to watch a single step.
 */
#include "quorvent/iso/composition/components/Composition.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::composition::components {
namespace {

using utils::CompositionGroup;
using utils::CompositionManager;
using Names = std::vector<std::string>;

std::shared_ptr<CompositionManager> managerOf(const Names& elements) {
    auto manager = std::make_shared<CompositionManager>("robot");
    manager->setAvailableElements(elements);
    return manager;
}

struct DefaultCase {
    Names available;
    std::string chosen;
};

class CompositionDefault : public testing::TestWithParam<DefaultCase> {};

// "Perso" wins although "Phon001" is listed before it, and "phon001" wins over an earlier "Hat".
// With neither present, the first element is taken. A new composition starts as changed, so its
// first list gets applied.
TEST_P(CompositionDefault, ChoosesThePreferredElementElseTheFirst) {
    const Composition composition(managerOf(GetParam().available), true, true);
    EXPECT_EQ(composition.getChoosenElements(), Names{GetParam().chosen});
    EXPECT_EQ(composition.activeElements, Names{GetParam().chosen});
    EXPECT_TRUE(composition.changed);
}

INSTANTIATE_TEST_SUITE_P(Models, CompositionDefault,
                         testing::Values(DefaultCase{{"Phon001", "Perso", "Hat"}, "Perso"},
                                         DefaultCase{{"Hat", "phon001"}, "phon001"},
                                         DefaultCase{{"Body", "Hat"}, "Body"}));

TEST(Composition, AModelWithoutElementsChoosesNothing) {
    const Composition composition(managerOf({}), true, true);
    EXPECT_TRUE(composition.activeElements.empty());
}

// Elements Body, Cap, Helmet, Scarf by priority 4, 3, 2, 1; Cap and Helmet exclude each other, and so do
// Helmet and Scarf; Scarf is persistent.
class CompositionRules : public testing::Test {
protected:
    CompositionRules() {
        manager->setPriority("Body", 4);
        manager->setPriority("Cap", 3);
        manager->setPriority("Helmet", 2);
        manager->setPriority("Scarf", 1);
        manager->setAvailableElements({"Body", "Cap", "Helmet", "Scarf"});
        manager->addExclusion(std::make_shared<CompositionGroup>("head", Names{"Cap", "Helmet"}));
        manager->addExclusion(std::make_shared<CompositionGroup>("neck", Names{"Helmet", "Scarf"}));
        manager->addPersistent("Scarf");
    }

    // Lowers the flag raised by the construction, so that a test sees only the changes it makes
    // itself.
    Composition make(bool usePriority, bool usePersistent, const Names& elements) {
        Composition composition(manager, usePriority, usePersistent, elements);
        composition.changed = false;
        return composition;
    }

    std::shared_ptr<CompositionManager> manager = std::make_shared<CompositionManager>("robot");
};

TEST_F(CompositionRules, AChosenElementDropsTheChosenOnesItExcludesButNotPersistentOnes) {
    Composition composition = make(true, true, {"Body", "Cap", "Scarf"});
    // "Helmet" excludes both others: "Cap" is dropped, while "Scarf" stays because it is
    // persistent. The chosen list keeps the order of choosing, with "Helmet" at its end; the shown
    // list is sorted by priority 4, 2, 1.
    EXPECT_TRUE(composition.addElement("Helmet"));
    EXPECT_TRUE(composition.changed);
    EXPECT_EQ(composition.getChoosenElements(), (Names{"Body", "Scarf", "Helmet"}));
    EXPECT_EQ(composition.activeElements, (Names{"Body", "Helmet", "Scarf"}));
}

TEST_F(CompositionRules, ChoosingAnElementTwiceLogsTwiceAndChangesNothingMore) {
    testsupport::RecordingLog log;
    Composition composition = make(true, false, {"Body"});
    composition.addElement("Cap");
    composition.changed = false;
    // The second call still logs, but the shown list is the same, so the flag stays down.
    composition.addElement("Cap");
    EXPECT_EQ(log.count("verbose", "Element \"Cap\" added to choosen."), 2u);
    EXPECT_FALSE(composition.changed);
    EXPECT_EQ(composition.activeElements, (Names{"Body", "Cap"}));
}

TEST_F(CompositionRules, AnElementTheModelLacksIsRefusedWithAnError) {
    testsupport::RecordingLog log;
    Composition composition = make(true, false, {"Body"});
    EXPECT_FALSE(composition.addElement("Wings"));
    EXPECT_TRUE(log.contains("error",
                             "Trying to add the element \"Wings\" but it doesn't exist in composition "
                             "manager for model \"robot\"."));
    EXPECT_FALSE(composition.changed);
}

TEST_F(CompositionRules, WithPriorityShownElementsAreSortedAfterEveryAddition) {
    Composition composition = make(true, false, {"Helmet"});
    // "Body" is added last but has priority 4 against 2, so it moves to the front.
    composition.addElement("Body");
    EXPECT_EQ(composition.activeElements, (Names{"Body", "Helmet"}));
}

TEST_F(CompositionRules, WithoutPriorityOnlyThePersistentOnesAreSortedAmongThemselves) {
    manager->addPersistent("Cap");
    Composition composition = make(false, true, {"Helmet"});
    composition.addElement("Body");
    // Persistent elements come first, by priority 3 then 1, followed by the chosen ones in the
    // order of choosing. "Helmet" excludes both persistent elements, yet all of them are shown.
    EXPECT_EQ(composition.activeElements, (Names{"Cap", "Scarf", "Helmet", "Body"}));
    // The setter returns the value set, and turning priority on sorts the whole list at once.
    EXPECT_TRUE(composition.set_usePriority(true));
    EXPECT_TRUE(composition.changed);
    EXPECT_EQ(composition.activeElements, (Names{"Body", "Cap", "Helmet", "Scarf"}));
}

TEST_F(CompositionRules, SortingAnOrderedListChangesNothing) {
    Composition composition = make(false, false, {"Body", "Cap"});
    // Priorities 4 and 3 are already in order, so sorting leaves the list, and with it the flag,
    // as they were.
    composition.set_usePriority(true);
    EXPECT_FALSE(composition.changed);
}

TEST_F(CompositionRules, RemovingAChosenPersistentElementHidesIt) {
    Composition composition = make(true, true, {"Body", "Scarf"});
    // Removal wins over persistence, even with persistent elements turned on. A second removal
    // finds nothing to remove and returns false.
    EXPECT_TRUE(composition.removeElement("Scarf"));
    EXPECT_TRUE(composition.changed);
    EXPECT_EQ(composition.activeElements, Names{"Body"});
    composition.changed = false;
    EXPECT_FALSE(composition.removeElement("Scarf"));
    EXPECT_FALSE(composition.changed);
}

TEST_F(CompositionRules, TurningPersistentElementsOffHidesThoseNotChosen) {
    Composition composition = make(true, true, {"Body"});
    // The false returned is the value set, not a failure. "Scarf" was shown only for being
    // persistent, so it goes, and it comes back when the switch is turned on again.
    EXPECT_FALSE(composition.set_usePersistent(false));
    EXPECT_TRUE(composition.changed);
    EXPECT_EQ(composition.activeElements, Names{"Body"});
    EXPECT_TRUE(composition.set_usePersistent(true));
    EXPECT_EQ(composition.activeElements, (Names{"Body", "Scarf"}));
}

TEST(Composition, ANullManagerIsReplacedByAnEmptyOne) {
    testsupport::RecordingLog log;
    // The empty manager keeps later calls working: "Body" is refused as an unknown element instead
    // of a null manager being read.
    Composition composition(nullptr, true, true);
    EXPECT_TRUE(log.contains("error", "A Composition needs a composition manager; it has no element."));
    EXPECT_FALSE(composition.addElement("Body"));
}

} // namespace
} // namespace quorvent::iso::composition::components
