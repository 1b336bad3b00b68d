#include "quorvent/core/entity/Memberships.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvent::core::entity {
namespace {

// Families on both sides of the slots kept in the entity itself, closed when the test ends.
class MembershipsTest : public ::testing::Test {
protected:
    MembershipsTest() {
        for (std::uint32_t made = 0; made < Memberships::inEntity + 3; ++made) {
            families.push_back(Memberships::openFamily());
        }
    }
    ~MembershipsTest() override {
        for (const Memberships::Family family : families) {
            Memberships::closeFamily(family);
        }
    }

    // A distinct node address for each family.
    void* nodeOf(std::size_t at) { return &nodes[at]; }

    std::vector<Memberships::Family> families;
    int nodes[Memberships::inEntity + 3] = {};
    Memberships memberships;
};

TEST_F(MembershipsTest, EachFamilyKeepsItsOwnSlotWhereverItsNumberFalls) {
    const auto [lowest, highest] =
        std::ranges::minmax(families, {}, [](const Memberships::Family& family) { return family.number; });
    ASSERT_LT(lowest.number, Memberships::inEntity);
    ASSERT_GE(highest.number, Memberships::inEntity + 2);

    for (const Memberships::Family family : families) {
        EXPECT_EQ(memberships.find(family), nullptr);
        EXPECT_FALSE(memberships.left(family));
    }
    // Highest number first: the slots past the entity's own grow at once, then the rest fill in.
    for (std::size_t at = families.size(); at-- > 0;) {
        memberships.set(families[at], nodeOf(at), at * 10);
    }
    for (std::size_t at = 0; at < families.size(); ++at) {
        const auto* membership = memberships.find(families[at]);
        ASSERT_NE(membership, nullptr);
        EXPECT_EQ(membership->node, nodeOf(at));
        EXPECT_EQ(membership->place, at * 10);
    }

    // Ending one in the entity and one past it leaves the others as they were.
    for (const Memberships::Family family : {lowest, highest}) {
        Memberships::end(*memberships.find(family));
        EXPECT_EQ(memberships.find(family), nullptr);
        EXPECT_TRUE(memberships.left(family));
    }
    for (std::size_t at = 0; at < families.size(); ++at) {
        const bool ended = families[at].number == lowest.number || families[at].number == highest.number;
        EXPECT_EQ(memberships.find(families[at]) == nullptr, ended);
    }
    memberships.set(highest, nodeOf(0), 7);
    EXPECT_FALSE(memberships.left(highest));
    EXPECT_EQ(memberships.find(highest)->place, 7u);
}

TEST_F(MembershipsTest, ANumberGivenAgainReadsAsNoMembershipOfTheNewFamily) {
    for (std::size_t at = 0; at < families.size(); ++at) {
        memberships.set(families[at], nodeOf(at), at);
    }
    for (Memberships::Family& family : families) {
        Memberships::closeFamily(family);
        const Memberships::Family again = Memberships::openFamily();
        ASSERT_EQ(again.number, family.number);
        family = again;
        EXPECT_EQ(memberships.find(family), nullptr);
        EXPECT_FALSE(memberships.left(family));
    }
}

} // namespace
} // namespace quorvent::core::entity
