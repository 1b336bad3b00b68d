#include "layers/LayerCheck.h"
#include "layers/LayerMap.h"
#include "platform/ecma/FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace layers {
namespace {

std::vector<std::string> listed(const std::vector<Reach>& reaches) {
    std::vector<std::string> lines;
    for (const Reach& reach : reaches) {
        lines.push_back(platform::ecma::formatText("{}:{} {}", reach.file, reach.line, reach.target));
    }
    return lines;
}

TEST(LayerCheck, TheSourceTreeKeepsToTheLayerMap) {
    const LayerReport report = LayerCheck(LayerMap::project()).run(QUORVENT_SOURCE_ROOT);

    EXPECT_GT(report.files, 100) << "no sources found in " << QUORVENT_SOURCE_ROOT;
    EXPECT_TRUE(report.clean()) << report.describe();
}

// A tree with an upward include planted in the lowest engine layer, the same reach as a forward
// declaration, and an upward include by angle brackets, next to an allowed one and a relative include.
TEST(LayerCheck, FindsThePlantedUpwardReaches) {
    const LayerReport report = LayerCheck(LayerMap::project()).run(QUORVENT_TEST_DATA "/layers/src");

    EXPECT_EQ(report.files, 6);
    EXPECT_EQ(listed(report.upward),
              (std::vector<std::string>{
                  "quorvent/core/Engine.cpp:6 quorvent/iso/render/RenderSystem.h",
                  "quorvent/standard/loading/ProgressSystem.cpp:4 quorvent/scripts/ScriptValue.h",
                  "quorvent/tools/math/Point3D.cpp:4 quorvent/iso/scene/SceneParameters.h",
                  "quorvent/tools/math/Point3D.h:5 quorvent/iso/scene/",
              }));
    EXPECT_EQ(listed(report.unplaced), std::vector<std::string>{"quorvent/core/Engine.cpp:1 Engine.h"});
    EXPECT_EQ(std::ranges::count(report.unusedAllowances, std::string_view("loading screen")), 0);
    EXPECT_NE(report.describe().find(
                  "src/quorvent/tools/math/Point3D.cpp:4: reaches up to quorvent/iso/scene/SceneParameters.h\n"),
              std::string::npos);
}

// The runtime's inner floors: networking reaching the browser above it by an include, the browser reaching
// the application's floor by a declaration ahead, next to an allowed reach and downward ones.
TEST(LayerCheck, FindsAnInnerFloorOfThePlatformReachingUp) {
    const LayerReport report = LayerCheck(LayerMap::project()).run(QUORVENT_TEST_DATA "/layers/platform");

    EXPECT_EQ(report.files, 3);
    EXPECT_EQ(listed(report.upward), (std::vector<std::string>{
                                         "platform/net/Fetch.cpp:4 platform/web/Browser.h",
                                         "platform/web/Page.h:5 platform/app/",
                                     }));
    EXPECT_TRUE(report.unplaced.empty()) << report.describe();
    EXPECT_EQ(std::ranges::count(report.unusedAllowances, std::string_view("Math.random")), 0);
}

TEST(LayerCheck, AnAllowanceNothingNeedsIsReported) {
    const LayerMap map({{"low/", 0}, {"high/", 1}}, {{"used", "low/A.", "high/"}, {"stale", "low/B.", "high/"}});
    const LayerReport report = LayerCheck(map).run(QUORVENT_TEST_DATA "/layers/allowances");

    EXPECT_TRUE(report.upward.empty()) << report.describe();
    EXPECT_EQ(report.unusedAllowances, std::vector<std::string_view>{"stale"});
    EXPECT_FALSE(report.clean());
}

// Four folders of one layer: a and b reach each other unnamed, c and d by a declaration ahead and a named pair,
// a reaches c one way only, which leaves the pair named for it needed by nothing.
TEST(LayerCheck, SiblingFoldersReachEachOtherOnlyAsANamedPair) {
    const LayerMap map({{"quorvent/a/", 0}, {"quorvent/b/", 0}, {"quorvent/c/", 0}, {"quorvent/d/", 0}}, {},
                       {{"named", "quorvent/d/", "quorvent/c/"}, {"stale", "quorvent/a/", "quorvent/c/"}});
    const LayerReport report = LayerCheck(map).run(QUORVENT_TEST_DATA "/layers/siblings");

    ASSERT_EQ(report.siblingLoops.size(), 1u) << report.describe();
    EXPECT_EQ(listed({report.siblingLoops[0].there, report.siblingLoops[0].back}),
              (std::vector<std::string>{"quorvent/a/A.cpp:3 quorvent/b/B.h", "quorvent/b/B.cpp:3 quorvent/a/A.h"}));
    EXPECT_EQ(report.unusedSiblingPairs, std::vector<std::string_view>{"stale"});
    EXPECT_TRUE(report.upward.empty());
    EXPECT_EQ(report.describe(),
              "src/quorvent/a/A.cpp:3: reaches quorvent/b/B.h and src/quorvent/b/B.cpp:3: reaches quorvent/a/A.h back: "
              "give one of the two folders a layer above the other, or name the pair if they are one subsystem\n"
              "sibling pair \"stale\" no longer reaches both ways: remove it\n");
}

TEST(LayerMap, TheLongestFolderDecides) {
    const struct {
        std::string_view path;
        std::string_view folder;
    } cases[] = {
        {"quorvent/standard/loading/ProgressSystem.h", "quorvent/standard/loading/"},
        {"quorvent/standard/scripts/nodes/X.h", "quorvent/standard/scripts/"},
        {"quorvent/standard/layer/DisplayLayerSystem.h", "quorvent/standard/"},
        {"quorvent/iso/model/ModelType.h", "quorvent/iso/model/"},
        {"quorvent/gui/stats/StatsContainer.h", "quorvent/gui/stats/"},
        {"quorvent/gui/popUp/PopUpSystem.h", "quorvent/gui/"},
        {"quorvent/iso/scene/", "quorvent/iso/"},
        {"game/GameScreens.h", "game/"},
    };
    for (const auto& c : cases) {
        const LayerFolder* folder = LayerMap::project().folderOf(c.path);
        ASSERT_NE(folder, nullptr) << c.path;
        EXPECT_EQ(folder->folder, c.folder) << c.path;
    }
    EXPECT_EQ(LayerMap::project().folderOf("quorventish/X.h"), nullptr);
    EXPECT_EQ(LayerMap::project().folderOf("pugixml.hpp"), nullptr);
}

} // namespace
} // namespace layers
