#pragma once

#include "platform/display/Fwd.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/text/Fwd.h"
#include "platform/text/TextFormat.h"
#include "platform/utils/Fwd.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace quorvent::standard::debug::utils {

// The profiler's band across the top of the stage: frame-rate and memory graphs with their extremes, the
// current frame rate with the average, the memory figure and, with an inspection root, an editable dotted
// property path ("stage.frameRate" at first) whose value is shown beside it: light blue while the path
// resolves, pink when it does not.
class ProfilerContent : public platform::display::Sprite {
public:
    static constexpr std::uint32_t FPS_LINE_COLOR_HIGH = 0x33FF00;
    static constexpr std::uint32_t FPS_LINE_COLOR_NORMAL = 0xFFEE33;
    static constexpr std::uint32_t FPS_LINE_COLOR_LOW = 0xFF3333;
    static constexpr std::uint32_t MEM_LINE_COLOR_LOW = 0x00CCFF;
    static constexpr std::uint32_t MEM_LINE_COLOR_NORMAL = 0xFFEE33;
    static constexpr std::uint32_t MEM_LINE_COLOR_HIGH = 0xFF3366;

    // The root is not owned; null gives a band without the inspector row.
    explicit ProfilerContent(std::shared_ptr<const platform::utils::PropertyHolder> root);
    ~ProfilerContent() override;

    void update(double runningTime, std::int32_t minFps, std::int32_t maxFps, double minMem, double maxMem,
                std::int32_t currentFps, double currentMem, double averageFps, const std::deque<std::int32_t>& fpsList,
                const std::deque<double>& memList, std::int32_t history);
    void updateInspector();

    [[nodiscard]] std::int32_t boxHeight() const { return m_boxHeight; }
    [[nodiscard]] const platform::text::TextField& fpsLabel() const { return *m_fpsLabel; }
    [[nodiscard]] const platform::text::TextField& memLabel() const { return *m_memLabel; }
    [[nodiscard]] const platform::text::TextField& minFpsTxtBx() const { return *m_minFpsTxtBx; }
    [[nodiscard]] const platform::text::TextField& maxFpsTxtBx() const { return *m_maxFpsTxtBx; }
    [[nodiscard]] const platform::text::TextField& minMemTxtBx() const { return *m_minMemTxtBx; }
    [[nodiscard]] const platform::text::TextField& maxMemTxtBx() const { return *m_maxMemTxtBx; }
    // Null without a root.
    [[nodiscard]] const std::shared_ptr<platform::text::TextField>& inspectInputTxt() const {
        return m_inspectInputTxt;
    }
    [[nodiscard]] const std::shared_ptr<platform::text::TextField>& infoTxtBx() const { return m_infoTxtBx; }
    [[nodiscard]] const platform::display::Shape& fpsGraph() const { return *m_fps; }
    [[nodiscard]] const platform::display::Shape& memGraph() const { return *m_mb; }
    [[nodiscard]] const platform::display::Shape& box() const { return *m_box; }

private:
    void resize(platform::events::Event& event);
    void added(platform::events::Event& event);
    void removed(platform::events::Event& event);
    void drawBand();
    // Walks the path from the root; false when a name is missing on the way.
    bool resolvePath(const std::string& path);
    void showPathFormat(bool resolves);
    template <class List, class Colour>
    void drawGraph(platform::display::Shape& graph, const List& values, double min, double max, std::int32_t history,
                   Colour colourOf);

    platform::text::TextFormat m_undefinedTf;
    platform::text::TextFormat m_tf;
    std::shared_ptr<platform::text::TextField> m_minMemTxtBx;
    std::shared_ptr<platform::text::TextField> m_minFpsTxtBx;
    std::shared_ptr<platform::text::TextField> m_memLabel;
    std::shared_ptr<platform::display::Shape> m_mb;
    std::shared_ptr<platform::text::TextField> m_maxMemTxtBx;
    std::shared_ptr<platform::text::TextField> m_maxFpsTxtBx;
    std::weak_ptr<const platform::utils::PropertyHolder> m_main;
    bool m_hasMain;
    std::shared_ptr<platform::text::TextField> m_inspectLabel;
    std::shared_ptr<platform::text::TextField> m_inspectInputTxt;
    std::shared_ptr<platform::text::TextField> m_infoTxtBx;
    std::shared_ptr<platform::text::TextField> m_fpsLabel;
    std::shared_ptr<platform::display::Shape> m_fps;
    platform::text::TextFormat m_existsTf;
    std::int32_t m_boxHeight;
    std::shared_ptr<platform::display::Shape> m_box;
    platform::events::WatchedPtr<platform::display::Stage> m_listenedStage;
};

} // namespace quorvent::standard::debug::utils
