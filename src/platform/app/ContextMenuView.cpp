/*
 * Builds the pop-up list as a sprite on the stage and turns a press on it into a select event.
 * Opening lays out one row for each visible item, draws the box behind them and puts the list on
 * the stage; m_rows keeps each row's area in the list's own coordinates, which the next press is
 * tested against. Every opening, press and destruction goes through close, which clears rows and
 * list together.
 */
#include "platform/app/ContextMenuView.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/ContextMenuEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/ContextMenu.h"

#include <algorithm>
#include <utility>

namespace platform::app {

namespace {

constexpr double separatorGap = 5;
constexpr std::uint32_t enabledColor = 0x202020;
constexpr std::uint32_t disabledColor = 0x9A9A9A;

std::shared_ptr<text::TextField> captionField(const ui::ContextMenuItem& item, double y) {
    auto field = std::make_shared<text::TextField>();
    field->setDefaultTextFormat(text::TextFormat("_sans", 12, item.enabled ? enabledColor : disabledColor));
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setX(6);
    field->setY(y);
    field->setWidth(ContextMenuView::width - 12);
    field->setHeight(ContextMenuView::rowHeight);
    field->setText(item.caption);
    return field;
}

} // namespace

ContextMenuView::~ContextMenuView() {
    close();
}

void ContextMenuView::open(display::Stage& stage, const ui::ContextMenu& menu, geom::Point at) {
    close();
    auto list = std::make_shared<display::Sprite>();
    list->setMouseChildren(false);
    double y = 2;
    std::vector<double> separators;
    for (const auto& item : menu.customItems) {
        if (item == nullptr || !item->visible) {
            continue;
        }
        // A separator needs a shown row above it, so one asked for by the first visible item is
        // dropped. With two items, the second with a separator, the rows start at 2 and 25, the
        // line lies at 22.5 and the box is 45 high.
        if (item->separatorBefore && !m_rows.empty()) {
            separators.push_back(y + separatorGap / 2);
            y += separatorGap;
        }
        list->addChild(captionField(*item, y));
        m_rows.push_back({item, geom::Rectangle(0, y, width, rowHeight)});
        y += rowHeight;
    }
    if (m_rows.empty()) {
        return;
    }
    auto& graphics = list->graphics();
    graphics.lineStyle(1, 0x808080);
    graphics.beginFill(0xF4F4F4);
    graphics.drawRect(0, 0, width, y + 2);
    graphics.endFill();
    for (const double lineY : separators) {
        graphics.moveTo(4, lineY);
        graphics.lineTo(width - 4, lineY);
    }
    const double height = y + 2;
    // The inner min pulls the list back from the far edge; the outer max comes last, so a list
    // larger than the stage starts at 0.
    list->setX(std::max(0.0, std::min(at.x, stage.stageWidth() - width)));
    list->setY(std::max(0.0, std::min(at.y, stage.stageHeight() - height)));
    stage.addChild(list);
    m_list = std::move(list);
}

bool ContextMenuView::pressAt(geom::Point at) {
    if (m_list == nullptr) {
        return false;
    }
    const geom::Point local(at.x - m_list->x(), at.y - m_list->y());
    std::shared_ptr<ui::ContextMenuItem> chosen;
    for (const Row& row : m_rows) {
        if (row.area.contains(local.x, local.y)) {
            chosen = row.item.lock();
        }
    }
    // The choice is taken before this, since closing clears the rows; the listeners then run with
    // the menu already closed.
    close();
    if (chosen != nullptr && chosen->enabled && chosen->visible) {
        events::ContextMenuEvent event(events::ContextMenuEvent::MENU_ITEM_SELECT);
        chosen->dispatchEvent(event);
    }
    return true;
}

void ContextMenuView::close() {
    m_rows.clear();
    if (auto list = std::exchange(m_list, nullptr); list != nullptr && list->parent() != nullptr) {
        list->parent()->removeChild(list.get());
    }
}

} // namespace platform::app
