#include "platform/app/PointerTarget.h"

#include "platform/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using platform::app::PointerTarget;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Shape;
using platform::display::Sprite;
using platform::display::Stage;

namespace {

// On the stage, bottom first:
//   "back": a sprite filling 0..100 x 0..100
//   "panel" at (10, 10): a sprite with a circle of radius 20 around (30, 30) and, inside it, "icon": a
//           sprite at (50, 0) holding a transparent 20 x 20 bitmap, and a shape filling 0..10 x 0..10
struct Scene {
    platform::MainLoop loop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop);
    std::shared_ptr<Sprite> back = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> icon = std::make_shared<Sprite>();
    std::shared_ptr<Shape> mark = std::make_shared<Shape>();

    Scene() {
        back->setName("back");
        back->graphics().beginFill(0x112233);
        back->graphics().drawRect(0, 0, 100, 100);
        panel->setName("panel");
        panel->setX(10);
        panel->setY(10);
        panel->graphics().beginFill(0xff0000);
        panel->graphics().drawCircle(30, 30, 20);
        icon->setName("icon");
        icon->setX(50);
        icon->addChild(std::make_shared<Bitmap>(BitmapData::create(20, 20, true, 0)));
        mark->graphics().beginFill(0x00ff00);
        mark->graphics().drawRect(0, 0, 10, 10);
        panel->addChild(icon);
        panel->addChild(mark);
        stage->addChild(back);
        stage->addChild(panel);
    }
};

std::string nameAt(Scene& scene, double x, double y) {
    auto* target = PointerTarget::find(*scene.stage, {x, y});
    return target == scene.stage.get() ? "stage" : target->name();
}

// Masks the panel with a 36 x 36 square at the stage's origin.
void maskPanel(Scene& s) {
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 36, 36);
    s.stage->addChild(mask);
    s.panel->setMask(mask);
}

} // namespace

TEST(PointerTargetTest, TheDeepestEnabledObjectUnderThePointTakesIt) {
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
        double x;
        double y;
        const char* target;
    } cases[] = {
        {"a filled rectangle", [](Scene&) {}, 5, 95, "back"},
        {"outside everything", [](Scene&) {}, 150, 150, "stage"},
        {"a circle's filled area", [](Scene&) {}, 40, 40, "panel"},
        {"a circle's bounding box corner falls through", [](Scene&) {}, 58, 22, "back"},
        {"a shape goes to its container", [](Scene&) {}, 15, 15, "panel"},
        {"a transparent bitmap is hit by its bounds", [](Scene&) {}, 75, 15, "icon"},
        {"an invisible object is left out", [](Scene& s) { s.icon->setVisible(false); }, 75, 15, "back"},
        {"mouseChildren off: the container takes its children's hits",
         [](Scene& s) { s.panel->setMouseChildren(false); }, 75, 15, "panel"},
        {"mouseEnabled off: its container takes the hit", [](Scene& s) { s.icon->setMouseEnabled(false); }, 75, 15,
         "panel"},
        {"mouseEnabled off on both: the pointer falls through to what lies beneath",
         [](Scene& s) {
             s.icon->setMouseEnabled(false);
             s.panel->setMouseEnabled(false);
         },
         75, 15, "back"},
        {"a disabled container's enabled child still takes hits", [](Scene& s) { s.panel->setMouseEnabled(false); }, 75,
         15, "icon"},
        {"a disabled container without children: through to below",
         [](Scene& s) {
             s.panel->setMouseEnabled(false);
             s.panel->setMouseChildren(false);
         },
         40, 40, "back"},
        {"a mask clips what can be hit, and is never hit itself", maskPanel, 40, 40, "back"},
        {"inside the mask the masked object is hit", maskPanel, 32, 32, "panel"},
        {"a scroll rectangle clips what can be hit",
         [](Scene& s) { s.panel->setScrollRect(platform::geom::Rectangle(0, 0, 45, 60)); }, 75, 15, "back"},
    };
    for (const auto& c : cases) {
        Scene scene;
        c.change(scene);
        EXPECT_EQ(nameAt(scene, c.x, c.y), c.target) << c.what;
    }
}
