#pragma once

#include "platform/MainLoop.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageChanges.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/WatchedPtr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

// The root of the application's display tree. Every frame of its loop it broadcasts enterFrame to every
// object listening for it, on the stage or not. Its size is set by the window or the headless runner
// (resize is sent to the stage when it changes), and the window's focus makes it active or not
// (activate and deactivate are broadcast). Key events are sent to the stage.
class Stage : public DisplayObjectContainer {
public:
    explicit Stage(MainLoop& loop = MainLoop::instance());
    ~Stage() override;

    // The application's stage: the first one made, while it exists; null when there is none.
    [[nodiscard]] static Stage* current();

    // 0 x 0 until a size is set.
    [[nodiscard]] int stageWidth() const { return m_width; }
    [[nodiscard]] int stageHeight() const { return m_height; }
    // False, with nothing changed, for a negative side.
    bool setSize(int width, int height);

    // One of StageAlign's texts; "" (centred) at first.
    [[nodiscard]] const std::string& align() const { return m_align; }
    void setAlign(std::string_view align);
    // One of StageScaleMode's texts; SHOW_ALL at first. An unknown text is refused (false).
    [[nodiscard]] const std::string& scaleMode() const { return m_scaleMode; }
    bool setScaleMode(std::string_view mode);
    // 0xRRGGBB behind everything; white at first.
    [[nodiscard]] std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t rgb);

    // Frames per second of the loop; a value that is not a positive number is ignored.
    [[nodiscard]] double frameRate() const { return m_loop.frameRate(); }
    void setFrameRate(double framesPerSecond) { m_loop.setFrameRate(framesPerSecond); }

    // Whether the application has the focus; true at first. A change broadcasts activate or deactivate.
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

    // A display object's properties, and frameRate, stageWidth, stageHeight.
    [[nodiscard]] std::optional<utils::PropertyValue> getPublicProperty(std::string_view name) const override;

    // The object that gets key events first (they bubble to the stage); null for the stage itself.
    [[nodiscard]] InteractiveObject* focus() const { return m_focus.get(); }
    void setFocus(InteractiveObject* object) { m_focus = events::WatchedPtr<InteractiveObject>(object); }

    // What the stage shows over its display list, the oldest first: the last one lies on top. Not owned.
    [[nodiscard]] const std::vector<StageOverlay*>& overlays() const { return m_overlays; }
    // Put in its place by StageOverlay::made; one already on stays.
    void addOverlay(StageOverlay& overlay);
    void removeOverlay(const StageOverlay& overlay);

    // Where the changes to objects on the stage show.
    [[nodiscard]] StageChanges& changes() { return m_changes; }

private:
    MainLoop& m_loop;
    events::WatchedPtr<InteractiveObject> m_focus;
    std::vector<StageOverlay*> m_overlays;
    MainLoop::ListenerId m_frameListener;
    int m_width = 0;
    int m_height = 0;
    std::string m_align;
    std::string m_scaleMode{StageScaleMode::SHOW_ALL};
    std::uint32_t m_color = 0xFFFFFF;
    bool m_active = true;
    // Gone first, while the objects it lists are still on the stage.
    StageChanges m_changes;
};

} // namespace platform::display
