#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/Fwd.h"

#include <memory>
#include <vector>

namespace platform::app {

// Our stand-in for the device's context menu: a small list of the menu's visible entries drawn on top of
// the stage where the right click was. The next press closes it and chooses the entry under it, if that
// entry is enabled.
class ContextMenuView {
public:
    static constexpr double rowHeight = 18;
    static constexpr double width = 220;

    ContextMenuView() = default;
    ContextMenuView(const ContextMenuView&) = delete;
    ContextMenuView& operator=(const ContextMenuView&) = delete;
    ~ContextMenuView();

    // Shows the entries with the list's corner at the point, kept inside the stage where it fits.
    void open(display::Stage& stage, const ui::ContextMenu& menu, geom::Point at);
    [[nodiscard]] bool isOpen() const { return m_list != nullptr; }
    // Closes the list; an enabled entry under the point is then chosen. False when no list was open.
    bool pressAt(geom::Point at);
    void close();
    // The list on the stage, null when closed.
    [[nodiscard]] const std::shared_ptr<display::Sprite>& list() const { return m_list; }

private:
    struct Row {
        std::weak_ptr<ui::ContextMenuItem> item;
        geom::Rectangle area;
    };

    std::shared_ptr<display::Sprite> m_list;
    std::vector<Row> m_rows;
};

} // namespace platform::app
