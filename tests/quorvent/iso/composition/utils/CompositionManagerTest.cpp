/*
 * Exercises the bookkeeping that decides which elements may be worn together and in what order.
 * Priorities, available elements, exclusion groups and persistent names live in one manager, and
 * the tests show where these sets affect each other and where they stay apart. Groups are shared
 * objects found by name, so a later change through the manager acts on the stored group. The last
 * test covers the ordering inside a group by itself.
 */
#include "quorvent/iso/composition/utils/CompositionManager.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::composition::utils {
namespace {

TEST(CompositionManager, PriorityGivenBeforehandStaysOthersTakeTheirPosition) {
    CompositionManager manager("robot");
    // This must come before setAvailableElements, which fills in only the priorities not yet
    // given. C is third in the list and would otherwise get 3, but keeps 7.
    manager.setPriority("C", 7);
    manager.setAvailableElements({"A", "B", "C"});
    EXPECT_EQ(manager.getPriority("A"), 1);
    EXPECT_EQ(manager.getPriority("B"), 2);
    EXPECT_EQ(manager.getPriority("C"), 7);
    // An element never named reads as 0, a value no stored priority can have because the setter
    // raises anything lower to 1.
    EXPECT_EQ(manager.getPriority("D"), 0);
    EXPECT_EQ(manager.getAvailableElementNumber(), 3);
}

TEST(CompositionManager, APriorityBelowOneIsStoredAsOne) {
    CompositionManager manager("robot");
    manager.setPriority("A", 0);
    manager.setPriority("B", -5);
    EXPECT_EQ(manager.getPriority("A"), 1);
    EXPECT_EQ(manager.getPriority("B"), 1);
}

struct ExclusionCase {
    std::string a;
    std::string b;
    bool exclusive;
};

class CompositionManagerExclusion : public testing::TestWithParam<ExclusionCase> {};

// Groups hat = {A, B} and head = {B, C}; P is persistent.
TEST_P(CompositionManagerExclusion, HoldsForTwoDifferentMembersOfOneGroup) {
    CompositionManager manager("robot");
    manager.addExclusion(std::make_shared<CompositionGroup>("hat", std::vector<std::string>{"A", "B"}));
    manager.addExclusion(std::make_shared<CompositionGroup>("head", std::vector<std::string>{"B", "C"}));
    manager.addPersistent("P");
    // A is persistent and also in hat, which shows that persistence does not lift an exclusion: A
    // and B still exclude each other.
    manager.addPersistent("A");
    EXPECT_EQ(manager.areExclusives(GetParam().a, GetParam().b), GetParam().exclusive);
}

// B belongs to both groups, yet A and C stay compatible because exclusion does not pass through a
// common member. P and A are both persistent but share no group, so they are compatible too.
INSTANTIATE_TEST_SUITE_P(Pairs, CompositionManagerExclusion,
                         testing::Values(ExclusionCase{"A", "B", true}, ExclusionCase{"B", "A", true},
                                         ExclusionCase{"A", "A", false}, ExclusionCase{"B", "C", true},
                                         ExclusionCase{"A", "C", false}, ExclusionCase{"P", "A", false}));

TEST(CompositionManager, OperationsOnAMissingGroupAnswerFalseAndCreateNothing) {
    CompositionManager manager("robot");
    EXPECT_FALSE(manager.addToExclusion("A", "hat"));
    EXPECT_FALSE(manager.removeFromExclusion("A", "hat"));
    EXPECT_FALSE(manager.existsInExclusion("A", "hat"));
    EXPECT_FALSE(manager.removeExclusion("hat"));
    EXPECT_EQ(manager.getExclusion("hat"), nullptr);
    EXPECT_FALSE(manager.containsExclusion("hat"));
}

TEST(CompositionManager, AGroupOfAnExistingNameReplacesItWithAnInfoLine) {
    testsupport::RecordingLog log;
    CompositionManager manager("robot");
    manager.addExclusion(std::make_shared<CompositionGroup>("hat", std::vector<std::string>{"A"}));
    const auto second = std::make_shared<CompositionGroup>("hat", std::vector<std::string>{"B"});
    manager.addExclusion(second);
    EXPECT_TRUE(log.contains(
        "info",
        "A CompositionGroup with the name \"hat\" already exists in manager. It will be erase by the new group"));
    // The manager holds the very object that was added last, and the name is listed once, not
    // twice.
    EXPECT_EQ(manager.getExclusion("hat"), second);
    EXPECT_TRUE(manager.addToExclusion("C", "hat"));
    EXPECT_TRUE(manager.existsInExclusion("C", "hat"));
    EXPECT_EQ(manager.getExclusionNames(), std::vector<std::string>{"hat"});
}

TEST(CompositionManager, ClearKeepsPrioritiesAndElements) {
    CompositionManager manager("robot");
    manager.setAvailableElements({"A", "B"});
    manager.addExclusion(std::make_shared<CompositionGroup>("hat", std::vector<std::string>{"A", "B"}));
    manager.addPersistent("A");
    // Only groups and persistent names go. B keeps the priority 2 it got from its position.
    manager.clear();
    EXPECT_FALSE(manager.containsExclusion("hat"));
    EXPECT_FALSE(manager.getPersistent().contains("A"));
    EXPECT_TRUE(manager.isAvailable("B"));
    EXPECT_EQ(manager.getPriority("B"), 2);
}

TEST(CompositionGroup, TheMostRecentNameComesFirstAndRepeatsAreSkipped) {
    // A then B gives B, A, and the second A is skipped. Adding C gives C, B, A; adding B again
    // does not move it to the front.
    CompositionGroup group("hat", std::vector<std::string>{"A", "B", "A"});
    group.add("C");
    group.add("B");
    EXPECT_EQ(std::vector<std::string>(group.getElements().begin(), group.getElements().end()),
              (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(group.remove("B"));
    EXPECT_FALSE(group.remove("B"));
    EXPECT_FALSE(group.contains("B"));
}

} // namespace
} // namespace quorvent::iso::composition::utils
