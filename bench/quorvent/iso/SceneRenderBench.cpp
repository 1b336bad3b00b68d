// One whole frame of a scene: a 1067 x 600 background and 20 characters composed of three elements and
// animated, through the display-list renderer (the scene layer then drawn into an 800 x 600 picture)
// and through the blitting renderer (its 800 x 600 bitmap is the picture), at zoom 1 and 1.5. Each is
// set against the floor measured in the same run: the same images composited by pixman into one
// 800 x 600 target at the same places and scale (x_floor: the renderer's time over the floor's).

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/composition/components/AnimSimpleComposed.h"
#include "quorvent/iso/render/BlitRenderSystem.h"
#include "quorvent/iso/render/FlashRenderSystem.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"
#include "support/PixmanFloor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using benchsupport::PixmanFloor;
using platform::display::BitmapData;
using quorvent::core::entity::Entity;
using quorvent::iso::animation::components::Animated;
using quorvent::iso::composition::components::AnimComposed;
using quorvent::iso::composition::components::AnimSimpleComposed;
using quorvent::standard::components::Display;
using quorvent::standard::components::Position2d;
using quorvent::tools::container::Pool;

constexpr int viewWidth = 800;
constexpr int viewHeight = 600;
constexpr int sprites = 20;
constexpr int framesPerWalk = 8;
constexpr double frameSeconds = 1.0 / 60;

// An element image: an ellipse of one colour with a soft edge, shifted a little from frame to frame.
std::shared_ptr<BitmapData> elementImage(int width, int height, std::uint32_t rgb, int frame) {
    auto bitmap = BitmapData::create(width, height, true, 0u);
    const double cx = width / 2.0 + (frame % 4) - 1.5;
    const double cy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / (width / 2.0);
            const double dy = (y - cy) / (height / 2.0);
            const double d = dx * dx + dy * dy;
            const double alpha = d < 0.8 ? 1 : (d < 1 ? (1 - d) * 5 : 0);
            bitmap->setPixel32(x, y, static_cast<std::uint32_t>(alpha * 255) << 24 | rgb);
        }
    }
    return bitmap;
}

std::shared_ptr<Animated::Model> elementModel(int width, int height, std::uint32_t rgb, double offsetY) {
    auto model = testsupport::frames::frameModel({{"Walk", framesPerWalk, 1}});
    for (int frame = 0; frame < framesPerWalk; ++frame) {
        model->setData(frame,
                       std::make_shared<quorvent::display::img::ImageBitmap>(elementImage(width, height, rgb, frame)));
        model->setDataOffset(frame, -width / 2.0, offsetY);
    }
    return model;
}

// A body, a head and a hat: about 80 x 170 pixels, the pivot at the feet.
std::shared_ptr<AnimComposed::Elements> characterElements() {
    auto elements = std::make_shared<AnimComposed::Elements>();
    elements->set("Body", elementModel(80, 120, 0x3060A0, -120));
    elements->set("Head", elementModel(44, 44, 0xE0B090, -160));
    elements->set("Hat", elementModel(56, 18, 0x802020, -170));
    return elements;
}

std::shared_ptr<BitmapData> backgroundImage() {
    auto bitmap = BitmapData::create(1067, 600, false, 0xFF000000u);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1067; ++x) {
            bitmap->setPixel32(x, y,
                               0xFF000000u | static_cast<std::uint32_t>(x * 255 / 1067) << 16 |
                                   static_cast<std::uint32_t>(y * 255 / 600) << 8 | 0x40u);
        }
    }
    return bitmap;
}

// Feet spread over the view in four rows.
double spriteX(int i) {
    return 70 + (i % 5) * 160 + (i / 5) * 17;
}
double spriteY(int i) {
    return 230 + (i / 5) * 110;
}

// The scene in an engine: animation (50) and one renderer (80), seen through an 800 x 600 camera from
// the scene's top-left corner.
class RenderedScene {
public:
    RenderedScene(bool blit, double zoom) {
        m_camera->setSize(viewWidth, viewHeight);
        m_camera->setZoomScale(zoom, true);
        // The view's top-left on the scene's, for good: the camera keeps moving toward its target centre.
        m_camera->centerOn(viewWidth / zoom / 2, viewHeight / zoom / 2, true);
        if (blit) {
            m_blit = std::make_shared<quorvent::iso::render::BlitRenderSystem>(m_layer);
            m_renderer = m_blit;
        } else {
            m_renderer = std::make_shared<quorvent::iso::render::FlashRenderSystem>(m_layer);
        }
        m_renderer->setActiveCamera(m_camera);
        m_engine.addSystem(m_animation, 50);
        m_engine.addSystem(*m_renderer, 80);
        m_background = std::make_shared<quorvent::display::img::ImageBitmap>(backgroundImage());
        add(std::make_shared<Display::Image>(m_background, 0, 0), 0, 0, 1);
        const auto elements = characterElements();
        for (int i = 0; i < sprites; ++i) {
            auto animated = Pool::get<AnimSimpleComposed>();
            animated->init3(std::make_shared<quorvent::iso::composition::utils::SimpleComposer>(), elements,
                            elements->buildAnimation(10));
            animated->changeDisplayedElems({"Body", "Head", "Hat"});
            animated->animation->play("Walk", true);
            // Each its own step of the walk.
            animated->animation->update(i * 0.07);
            add(nullptr, spriteX(i), spriteY(i), i + 2)->add<Animated>(animated);
        }
        for (const auto& entity : m_entities) {
            m_engine.addEntity(entity);
        }
        m_picture = BitmapData::create(viewWidth, viewHeight, false, 0xFF000000u);
    }

    void frame() {
        m_engine.update(frameSeconds);
        if (m_blit == nullptr) {
            m_picture->draw(*m_layer);
        }
    }

    [[nodiscard]] const BitmapData& picture() const { return m_blit == nullptr ? *m_picture : *m_blit->texture(); }

    // The images shown now, in drawing order, with their top-left points in the picture.
    [[nodiscard]] std::vector<PixmanFloor::Shown> shown() const {
        const double zoom = m_camera->getZoomScale();
        const auto& view = m_camera->getPosition();
        std::vector<PixmanFloor::Shown> images;
        for (const auto& [display, position] : m_displays) {
            const auto& image = display->getImage();
            images.push_back({image->datas->getImage(1, 1),
                              zoom * (position->coords->x + image->getRealOffsetX() - view.x),
                              zoom * (position->coords->y + image->getRealOffsetY() - view.y)});
        }
        return images;
    }

private:
    std::shared_ptr<Entity> add(std::shared_ptr<Display::Image> image, double x, double y, std::int32_t index) {
        auto display = Pool::get<Display>();
        display->init(std::move(image));
        display->renderIndex = index;
        auto position = std::make_shared<Position2d>(x, y, 0);
        auto entity = std::make_shared<Entity>("e" + std::to_string(index));
        entity->add(Pool::get<quorvent::iso::render::components::Render>()).add(position).add(display);
        m_entities.push_back(entity);
        m_displays.emplace_back(display, position);
        return entity;
    }

    std::shared_ptr<platform::display::Sprite> m_layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<quorvent::standard::camera::Camera> m_camera =
        std::make_shared<quorvent::standard::camera::Camera>();
    quorvent::core::Engine m_engine;
    quorvent::iso::animation::AnimationSystem m_animation;
    std::shared_ptr<quorvent::iso::render::RenderSystem> m_renderer;
    std::shared_ptr<quorvent::iso::render::BlitRenderSystem> m_blit;
    std::shared_ptr<quorvent::display::img::ImageBitmap> m_background;
    std::vector<std::shared_ptr<Entity>> m_entities;
    std::vector<std::pair<std::shared_ptr<Display>, std::shared_ptr<Position2d>>> m_displays;
    std::shared_ptr<BitmapData> m_picture;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Arguments: 1 for the blitting renderer or 0 for the display-list one, then the zoom in percent. The
// renderer's frames and the floor's take turns, so that both meet the same machine load.
void renderScene(benchmark::State& state) {
    const bool blit = state.range(0) != 0;
    const double zoom = static_cast<double>(state.range(1)) / 100;
    RenderedScene scene(blit, zoom);
    // Every frame of every walk composed once, as in a running game.
    for (int i = 0; i < 120; ++i) {
        scene.frame();
    }
    PixmanFloor floor(scene.shown(), zoom, viewWidth, viewHeight);
    double sceneSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.frame();
        const double frame = secondsSince(start);
        state.SetIterationTime(frame);
        sceneSeconds += frame;
        const auto floorStart = Clock::now();
        floor.frame();
        floorSeconds += secondsSince(floorStart);
    }
    benchmark::DoNotOptimize(scene.picture().width());
    state.counters["x_floor"] = sceneSeconds / floorSeconds;
}
BENCHMARK(renderScene)
    ->ArgsProduct({{0, 1}, {100, 150}})
    ->ArgNames({"blit", "zoom_percent"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
