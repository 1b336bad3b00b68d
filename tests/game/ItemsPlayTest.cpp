// The sample world played with a scenario of items and texts (tests/data/game/items/), by scripted input.
#include "game/Application.h"

#include "platform/display/BitmapData.h"
#include "support/ColourSpot.h"
#include "support/GameFixtures.h"
#include "support/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colours the generator draws with (content/make_content.py).
constexpr std::uint32_t badgeRed = 0xE03030;
constexpr std::uint32_t panelBlue = 0x1F2A3A;
constexpr std::uint32_t ink = 0x1E2530;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t keyGold = 0xF0C020;

struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// Where things are on the 800 x 600 stage: the badge over the HUD button's top right corner, the
// inventory pop-up's box (750 x 400 centred), the item display's name line and picture, and the texts' box
// between the ground's corner and the gate's foot.
constexpr Area badge{740, 0, 800, 45};
constexpr Area inventory{25, 100, 745, 500};
constexpr Area displayTitle{495, 160, 725, 200};
constexpr Area displayPicture{560, 204, 660, 304};
constexpr Area textsPanel{0, 0, 536, 225};

int count(const platform::display::BitmapData& picture, const Area& area, std::uint32_t rgb) {
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            found += picture.getPixel32(x, y) == (0xFF000000u | rgb) ? 1 : 0;
        }
    }
    return found;
}

class ItemsPlayTest : public testsupport::game::HeadlessPlay {
protected:
    ItemsPlayTest() {
        // The sample world with the fixture's scenario and text table in place of its own.
        fs::copy(QUORVENT_CONTENT, folder, fs::copy_options::recursive);
        fs::copy(QUORVENT_TEST_DATA "/game/items", folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    fs::path folder = home.home() / "application";
};

TEST_F(ItemsPlayTest, TheKeyIsPickedUpSeenInTheInventoryAndTheGuardsTextsAreTappedThrough) {
    {
        testsupport::game::ScopedApplication app(folder);
        const auto result = play(app, fileText(QUORVENT_TEST_DATA "/game/items-play.txt"), 330);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->undelivered, 0u);
        EXPECT_EQ(result->error, "");
        EXPECT_TRUE(app->playing());
    }
    const auto badged = picture("badge.png");
    const auto opened = picture("inventory.png");
    const auto selected = picture("selected.png");
    const auto closed = picture("closed.png");
    const auto texts = picture("texts.png");
    const auto second = picture("texts2.png");
    const auto end = picture("end.png");
    for (const auto* shot : {&badged, &opened, &selected, &closed, &texts, &second, &end}) {
        ASSERT_NE(*shot, nullptr);
    }
    // The badge over the button, then the inventory's panel with the key's name and picture in the display; the
    // coin, selected, without its picture.
    EXPECT_GT(count(*badged, badge, badgeRed), 200) << log.problems();
    EXPECT_EQ(count(*badged, inventory, panelBlue), 0);
    EXPECT_GT(count(*opened, inventory, panelBlue), 100000);
    EXPECT_GT(count(*opened, displayTitle, ink), 50);
    EXPECT_EQ(count(*opened, badge, badgeRed), 0);
    EXPECT_GT(count(*opened, displayPicture, keyGold), 1000);
    EXPECT_GT(count(*selected, displayTitle, ink), 50);
    EXPECT_NE(count(*selected, displayTitle, ink), count(*opened, displayTitle, ink));
    EXPECT_EQ(count(*selected, displayPicture, keyGold), 0);
    // Closed by one press: no panel, no badge.
    EXPECT_EQ(count(*closed, inventory, panelBlue), 0);
    EXPECT_EQ(count(*closed, badge, badgeRed), 0);
    // The guard's texts on their strip, white on blue, a different one after a tap; then gone. The strip spans
    // the box's width and stands in the middle of its height (the field reaches 10 pixels below its text).
    EXPECT_GT(count(*texts, textsPanel, panelBlue), 10000);
    const auto strip = testsupport::spotOf(*texts, panelBlue);
    EXPECT_EQ(strip.left, textsPanel.left);
    EXPECT_EQ(strip.right, textsPanel.right);
    EXPECT_NEAR((strip.top + strip.bottom - 10) / 2.0, (textsPanel.top + textsPanel.bottom) / 2.0, 2);
    EXPECT_GT(count(*texts, textsPanel, white), 50);
    EXPECT_GT(count(*second, textsPanel, white), 50);
    EXPECT_NE(count(*texts, textsPanel, white), count(*second, textsPanel, white));
    EXPECT_EQ(count(*end, textsPanel, panelBlue), 0);
    EXPECT_EQ(traces(), std::vector<std::string>{"trace script : texts done"});
    // The coin's missing picture, told once.
    EXPECT_EQ(log.problems(), testsupport::game::startProblems() +
                                  "error: This Assets failed at loading : items/coin.png, reason : 1:Couldn't read a "
                                  "file:// file\n");
}

} // namespace
