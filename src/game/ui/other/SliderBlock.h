#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Point.h"
#include "platform/text/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::other {

// Turns a clip of the interface library into a vertical scrolling list: the clips it is given are
// stacked in the child "container" and shown through a window (the child "maskReference", or a mask
// of the given size made inside the container); the child "cursor" runs along the child "barScroll" and
// the list moves exactly with it, dragged or moved 15 pixels per mouse-wheel event. The optional
// children "waitAnim" and "infos" are a waiting animation and a message over the list.
//
// Every listener it registers goes when it is deleted or destroyed.
class SliderBlock {
public:
    using ClipPtr = std::shared_ptr<platform::display::MovieClip>;

    static constexpr double m_mouseWheelOffset = 15;

    // maskSize (width, height) is needed only when the clip has no "maskReference".
    SliderBlock(ClipPtr clip, std::vector<ClipPtr> elements, bool autoHideCursor, double offset,
                std::optional<platform::geom::Point> maskSize);
    virtual ~SliderBlock();
    SliderBlock(const SliderBlock&) = delete;
    SliderBlock& operator=(const SliderBlock&) = delete;

    [[nodiscard]] virtual double valueToCursor(double containerY) const;
    [[nodiscard]] virtual double cursorToValue(double cursorY) const;
    virtual void showWaitAnim(bool visible);
    virtual void showSlider(bool visible);
    // None shows "empty"; the empty text hides the message.
    virtual void setInfos(const std::optional<std::string>& text);
    virtual void replaceAllElements(std::vector<ClipPtr> elements);
    virtual void removeListener();
    virtual void removeFromStage(platform::events::Event& event);
    virtual void removeElement(const ClipPtr& element);
    virtual void removeAll();
    virtual void refreshMinAndMaxContainerY();
    virtual void onMouseWheel(platform::events::MouseEvent& event);
    virtual void mouseUpHandler(platform::events::MouseEvent& event);
    virtual void mouseMoveHandler(platform::events::MouseEvent& event);
    virtual void mouseDownHandler(platform::events::MouseEvent& event);
    virtual void gotoYofMovieClip(const platform::display::MovieClip& clip);
    virtual void gotoInitPos();
    virtual void gotoElem(std::int32_t index);
    virtual void goToEnd();
    [[nodiscard]] virtual std::int32_t getElementsCount() const;
    // Null out of range.
    [[nodiscard]] virtual ClipPtr getElement(std::int32_t index) const;
    virtual void deleteSlider();
    virtual void cleanElements();
    virtual void attachElementToContainer();
    virtual void addedToStage(platform::events::Event& event);
    // An index outside the list puts the element at the nearer end.
    virtual void addElementAt(ClipPtr element, std::int32_t index);
    virtual void addElement(ClipPtr element);
    virtual void activeScroll(bool on);

    [[nodiscard]] bool isDragging() const { return m_isDragging; }
    [[nodiscard]] double minContainerY() const { return m_minContenairY; }
    [[nodiscard]] double maxContainerY() const { return m_maxContenairY; }

private:
    // Keeps the cursor on its travel and the list where the cursor says.
    void placeCursor(double y);
    void removeStageListeners();
    // The vertical scale of the interface layer, 1 without one.
    [[nodiscard]] static double uiLayerScale();

    ClipPtr m_clip;
    std::shared_ptr<platform::display::DisplayObject> m_cursor;
    std::shared_ptr<platform::display::DisplayObject> m_cursorBG;
    std::shared_ptr<platform::display::DisplayObjectContainer> m_container;
    std::shared_ptr<platform::display::DisplayObject> m_mask;
    std::shared_ptr<platform::display::DisplayObject> m_waitAnim;
    std::shared_ptr<platform::text::TextField> m_infos;
    bool m_maskCreated = false;
    std::vector<ClipPtr> m_elements;
    double m_offset;
    bool m_autoHideCursor;
    double m_minContenairY = 0;
    double m_maxContenairY = 0;
    double m_cursorMinY = 0;
    double m_cursorMaxY = 0;
    bool m_isDragging = false;
    double m_dragStartY = 0;
    double m_cursorStartY = 0;
    // The stage the drag listeners are on, while they are.
    platform::events::WatchedPtr<platform::display::DisplayObjectContainer> m_stage;
};

} // namespace ui::other
