/*
 * Keeps two positions in step, the cursor's on its bar and the container's behind the mask,
 * through the linear maps cursorToValue and valueToCursor. Dragging and the wheel go through
 * placeCursor, which moves the cursor first and derives the container from it; goToEnd, gotoElem
 * and gotoYofMovieClip move the container first and derive the cursor. Each change to the element
 * list rebuilds the container in attachElementToContainer, which then measures the scroll range
 * both maps rest on. The drag listeners live on the stage, so they are put on when the clip joins
 * it and taken off when it leaves.
 */
#include "game/ui/other/SliderBlock.h"

#include "game/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/tools/assets/Clip.h"

#include <algorithm>
#include <utility>

namespace ui::other {

using platform::events::Event;
using platform::events::MouseEvent;
using quorvent::tools::assets::Clip;

SliderBlock::SliderBlock(ClipPtr clip, std::vector<ClipPtr> elements, bool autoHideCursor, double offset,
                         std::optional<platform::geom::Point> maskSize)
    : m_clip(std::move(clip)),
      m_cursor(Clip::display(m_clip.get(), "cursor")),
      m_cursorBG(Clip::display(m_clip.get(), "barScroll")),
      m_container(Clip::doc(m_clip.get(), "container")),
      m_mask(Clip::display(m_clip.get(), "maskReference")),
      m_offset(offset),
      m_autoHideCursor(autoHideCursor) {
    // The mask made here joins the container only in attachElementToContainer, which empties the
    // container on each rebuild and so has to add it again.
    if (m_mask == nullptr) {
        m_maskCreated = true;
        auto made = std::make_shared<platform::display::Shape>();
        const platform::geom::Point size = maskSize.value_or(platform::geom::Point{0, 0});
        made->graphics().beginFill(0xFFFFFF, 1);
        made->graphics().drawRect(0, 0, size.x, size.y);
        made->graphics().endFill();
        m_mask = std::move(made);
    }
    m_waitAnim = Clip::display(m_clip.get(), "waitAnim");
    m_infos = Clip::tf(m_clip.get(), "infos");
    if (m_infos != nullptr) {
        m_infos->setHtmlText("");
        m_infos->setVisible(false);
        m_infos->setMouseEnabled(false);
        m_infos->setMouseWheelEnabled(false);
    }
    m_clip->addEventListener(Event::ADDED_TO_STAGE, {this, &SliderBlock::addedToStage});
    // The cursor's position at construction is the top of its travel, so it is read before
    // anything moves it. The bottom leaves room for the cursor's own height: a bar at y 10, 200
    // high, with a cursor 30 high gives 10 + 200 - 30 = 180.
    m_cursorMinY = m_cursor->y();
    m_cursorMaxY = m_cursorBG->y() + m_cursorBG->height() - m_cursor->height();
    m_elements = std::move(elements);
    attachElementToContainer();
}

// The handlers are bound to this object while the clip is shared and may outlive it, so a listener
// left behind would call into a destroyed slider.
SliderBlock::~SliderBlock() {
    removeListener();
    removeStageListeners();
}

// The axes run in opposite directions: the cursor going down sends the list up. With a cursor
// travel of 10 to 110 and a container range of -200 to 0, cursor 35 is a quarter of the way down,
// so the result is -200 + 0.75 * 200 = -50.
double SliderBlock::cursorToValue(double cursorY) const {
    return m_minContenairY +
           (1 - (cursorY - m_cursorMinY) / (m_cursorMaxY - m_cursorMinY)) * (m_maxContenairY - m_minContenairY);
}

// The inverse of cursorToValue: with the same numbers, container -50 gives 10 + (1 - 150 / 200) *
// 100 = 35.
double SliderBlock::valueToCursor(double containerY) const {
    return m_cursorMinY +
           (1 - (containerY - m_minContenairY) / (m_maxContenairY - m_minContenairY)) * (m_cursorMaxY - m_cursorMinY);
}

void SliderBlock::attachElementToContainer() {
    if (m_container == nullptr) {
        return;
    }
    // Runs from the last child down, so that a removal does not shift the indexes still to be
    // visited.
    for (int i = m_container->numChildren() - 1; i >= 0; --i) {
        m_container->removeChildAt(i);
    }
    double y = 0;
    // Each element starts where the one before it ends, plus the offset: heights 40 and 60 with an
    // offset of 5 put the first three elements at 0, 45 and 110.
    for (const ClipPtr& element : m_elements) {
        element->setY(y);
        m_container->addChild(element);
        y += element->height() + m_offset;
    }
    if (m_maskCreated) {
        m_container->addChild(m_mask);
        m_container->setMask(m_mask);
    }
    // Measured last, since the container's height depends on the children just added.
    refreshMinAndMaxContainerY();
    showWaitAnim(false);
}

void SliderBlock::refreshMinAndMaxContainerY() {
    if (m_container == nullptr || m_mask == nullptr) {
        return;
    }
    m_maxContenairY = 0;
    // A list taller than the window may go up by the excess: 500 high behind a mask of 200 gives a
    // range of -300 to 0.
    if (m_container->height() > m_mask->height()) {
        m_cursorBG->setVisible(true);
        m_cursor->setVisible(true);
        activeScroll(true);
        m_minContenairY = 0 - m_container->height() + m_mask->height();
    } else {
        if (m_autoHideCursor) {
            m_cursorBG->setVisible(false);
            m_cursor->setVisible(false);
        }
        activeScroll(false);
        // A list that fits has nowhere to go, so its present position becomes the lower limit.
        m_minContenairY = m_container->y();
    }
}

void SliderBlock::activeScroll(bool on) {
    if (on) {
        // Ranges are measured again and again while scrolling stays on; the check keeps the wheel
        // handler from being registered anew each time.
        if (!m_clip->hasEventListener(MouseEvent::MOUSE_WHEEL)) {
            m_clip->addEventListener(MouseEvent::MOUSE_WHEEL, {this, &SliderBlock::onMouseWheel});
        }
    } else {
        m_clip->removeEventListener(MouseEvent::MOUSE_WHEEL, {this, &SliderBlock::onMouseWheel});
    }
}

void SliderBlock::addedToStage(Event&) {
    // Lets go of a stage still held from an earlier call before the new one is stored, as m_stage
    // remembers just one.
    removeStageListeners();
    m_stage = platform::events::WatchedPtr<platform::display::DisplayObjectContainer>(m_clip->stage());
    m_clip->addEventListener(Event::REMOVED_FROM_STAGE, {this, &SliderBlock::removeFromStage});
    m_cursor->addEventListener(MouseEvent::MOUSE_DOWN, {this, &SliderBlock::mouseDownHandler});
    if (auto* stage = m_stage.get()) {
        // Move and release are listened for on the stage, not on the cursor, because the pointer
        // can leave the cursor during a drag.
        stage->addEventListener(MouseEvent::MOUSE_MOVE, {this, &SliderBlock::mouseMoveHandler});
        stage->addEventListener(MouseEvent::MOUSE_UP, {this, &SliderBlock::mouseUpHandler});
    }
    refreshMinAndMaxContainerY();
}

void SliderBlock::removeStageListeners() {
    m_clip->removeEventListener(Event::REMOVED_FROM_STAGE, {this, &SliderBlock::removeFromStage});
    m_cursor->removeEventListener(MouseEvent::MOUSE_DOWN, {this, &SliderBlock::mouseDownHandler});
    if (auto* stage = m_stage.get()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, {this, &SliderBlock::mouseMoveHandler});
        stage->removeEventListener(MouseEvent::MOUSE_UP, {this, &SliderBlock::mouseUpHandler});
    }
    m_stage = {};
}

void SliderBlock::removeFromStage(Event&) {
    removeStageListeners();
    activeScroll(false);
}

void SliderBlock::mouseDownHandler(MouseEvent& event) {
    // Off until mouseUpHandler puts it back, so one press starts one drag.
    m_cursor->removeEventListener(MouseEvent::MOUSE_DOWN, {this, &SliderBlock::mouseDownHandler});
    if (m_container->height() >= m_mask->height()) {
        m_isDragging = true;
        m_dragStartY = event.stageY;
        m_cursorStartY = m_cursor->y();
    }
}

// Mouse events give stage coordinates while the cursor moves in those of its parent, so the drag
// distance has to be divided by this scale.
double SliderBlock::uiLayerScale() {
    if (Application::global == nullptr || Application::global->skerrowinEngine == nullptr ||
        Application::global->skerrowinEngine->layerSystem == nullptr) {
        return 1;
    }
    const auto layer =
        Application::global->skerrowinEngine->layerSystem->get(quorvent::standard::layer::DefaultLayer::uiLayer);
    return layer == nullptr || layer->layer == nullptr ? 1 : layer->layer->scaleY();
}

void SliderBlock::placeCursor(double y) {
    if (y < m_cursorMinY) {
        y = m_cursorMinY;
    } else if (y > m_cursorMaxY) {
        y = m_cursorMaxY;
    }
    m_cursor->setY(y);
    // Uses the position read back from the cursor, so the list follows where the cursor really
    // stands.
    m_container->setY(cursorToValue(m_cursor->y()));
}

void SliderBlock::mouseMoveHandler(MouseEvent& event) {
    if (m_isDragging) {
        // Measured from the start of the drag, not from the last event, so movement beyond the
        // ends of the bar does not add up. At scale 2, 40 stage pixels move the cursor by 20.
        placeCursor(m_cursorStartY + (event.stageY - m_dragStartY) / uiLayerScale());
    }
}

void SliderBlock::mouseUpHandler(MouseEvent&) {
    m_isDragging = false;
    if (!m_cursor->hasEventListener(MouseEvent::MOUSE_DOWN)) {
        m_cursor->addEventListener(MouseEvent::MOUSE_DOWN, {this, &SliderBlock::mouseDownHandler});
    }
}

void SliderBlock::onMouseWheel(MouseEvent& event) {
    // Only the sign of delta counts: a positive one moves the cursor up, and so the list down.
    placeCursor(m_cursor->y() + (event.delta > 0 ? -m_mouseWheelOffset : m_mouseWheelOffset));
}

void SliderBlock::gotoInitPos() {
    m_container->setY(0);
    m_cursor->setY(m_cursorMinY);
}

void SliderBlock::goToEnd() {
    m_container->setY(m_minContenairY);
    m_cursor->setY(valueToCursor(m_container->y()));
}

void SliderBlock::gotoElem(std::int32_t index) {
    if (m_elements.empty()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_elements.size());
    // An index outside the list is brought to its nearer end: with 4 elements, 9 becomes 3 and -2
    // becomes 0.
    const ClipPtr& element = m_elements[static_cast<std::size_t>(index < count ? std::max(index, 0) : count - 1)];
    m_container->setY(-element->y());
    m_cursor->setY(valueToCursor(m_container->y()));
}

void SliderBlock::gotoYofMovieClip(const platform::display::MovieClip& clip) {
    const platform::geom::Point global = clip.localToGlobal({clip.x(), clip.y()});
    const platform::geom::Point local = m_container->globalToLocal(global);
    double y = -local.y + (m_maxContenairY - m_minContenairY) * 0.5;
    if (y < m_minContenairY) {
        y = m_minContenairY;
    }
    m_container->setY(y);
    // std::clamp needs its lower bound not to exceed the upper one, which a cursor taller than its
    // bar would break; the inner max prevents that.
    m_cursor->setY(std::clamp(valueToCursor(y), m_cursorMinY, std::max(m_cursorMinY, m_cursorMaxY)));
}

std::int32_t SliderBlock::getElementsCount() const {
    return static_cast<std::int32_t>(m_elements.size());
}

SliderBlock::ClipPtr SliderBlock::getElement(std::int32_t index) const {
    if (index < 0 || index >= getElementsCount()) {
        return nullptr;
    }
    return m_elements[static_cast<std::size_t>(index)];
}

void SliderBlock::addElement(ClipPtr element) {
    m_elements.push_back(std::move(element));
    attachElementToContainer();
}

void SliderBlock::addElementAt(ClipPtr element, std::int32_t index) {
    const auto at = std::clamp(index, 0, getElementsCount());
    m_elements.insert(m_elements.begin() + at, std::move(element));
    attachElementToContainer();
}

void SliderBlock::removeElement(const ClipPtr& element) {
    if (const auto found = std::ranges::find(m_elements, element); found != m_elements.end()) {
        m_elements.erase(found);
    }
    attachElementToContainer();
}

void SliderBlock::cleanElements() {
    m_elements.clear();
    // Back to 0 before the rebuild, because refreshMinAndMaxContainerY takes the container's
    // current position as the lower limit when the list fits.
    gotoInitPos();
    attachElementToContainer();
}

void SliderBlock::removeAll() {
    cleanElements();
}

void SliderBlock::replaceAllElements(std::vector<ClipPtr> elements) {
    gotoInitPos();
    cleanElements();
    // Stored after cleanElements, which would otherwise clear the new list.
    m_elements = std::move(elements);
    attachElementToContainer();
}

void SliderBlock::setInfos(const std::optional<std::string>& text) {
    const std::string shown = text.value_or("empty");
    if (m_infos != nullptr) {
        m_infos->setHtmlText(shown);
        m_infos->setVisible(!shown.empty());
    }
}

void SliderBlock::showSlider(bool visible) {
    m_clip->setVisible(visible);
}

void SliderBlock::showWaitAnim(bool visible) {
    if (m_waitAnim != nullptr) {
        m_waitAnim->setVisible(visible);
    }
}

void SliderBlock::removeListener() {
    m_clip->removeEventListener(Event::ADDED_TO_STAGE, {this, &SliderBlock::addedToStage});
    m_clip->removeEventListener(MouseEvent::MOUSE_WHEEL, {this, &SliderBlock::onMouseWheel});
    m_cursor->removeEventListener(MouseEvent::MOUSE_DOWN, {this, &SliderBlock::mouseDownHandler});
}

void SliderBlock::deleteSlider() {
    // With the field dropped, later calls to setInfos change nothing.
    m_infos = nullptr;
    removeListener();
    activeScroll(false);
    cleanElements();
}

} // namespace ui::other
