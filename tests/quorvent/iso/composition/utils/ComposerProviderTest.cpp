/*
 * Checks that one provider returns the same composer on repeated requests, that two providers do
 * not share theirs, and that a provider passed in or set later decides which object comes back.
 */
#include "quorvent/iso/composition/utils/ComposerProvider.h"

#include "quorvent/tools/provider/InstanceProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::composition::utils {
namespace {

TEST(ComposerProvider, ServesOneSharedComposerOfEachKind) {
    const ComposerProvider provider;
    EXPECT_NE(provider.getSimple(), nullptr);
    EXPECT_EQ(provider.getSimple(), provider.getSimple());
    EXPECT_EQ(provider.getZMap(), provider.getZMap());
    EXPECT_EQ(provider.getZLayer(), provider.getZLayer());
    // The temporary provider has a composer of its own, so sharing ends at the single provider
    // object.
    EXPECT_NE(ComposerProvider().getZMap(), provider.getZMap());
}

TEST(ComposerProvider, AProviderGivenReplacesTheDefaultAndNullIsIgnored) {
    const auto mine = std::make_shared<zmap::ZMapComposer>();
    ComposerProvider provider(nullptr, std::make_shared<tools::provider::InstanceProvider<zmap::ZMapComposer>>(mine));
    EXPECT_EQ(provider.getZMap(), mine);
    // Null keeps the current provider; it does not bring the default back, so mine is still
    // returned.
    provider.setZMapProvider(nullptr);
    EXPECT_EQ(provider.getZMap(), mine);
    const auto other = std::make_shared<SimpleComposer>();
    provider.setSimpleProvider(std::make_shared<tools::provider::InstanceProvider<SimpleComposer>>(other));
    EXPECT_EQ(provider.getSimple(), other);
}

} // namespace
} // namespace quorvent::iso::composition::utils
