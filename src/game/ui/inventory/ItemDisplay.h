#pragma once

#include <memory>

namespace platform::display {
class MovieClip;
}
namespace platform::text {
class TextField;
}
namespace item {
struct Item;
}

namespace ui::inventory {

// The item picked in the inventory, large: its name and description as plain text, from the symbol
// "skerrowin.fla.itemDisplay". Without the symbol it shows nothing.
class ItemDisplay {
public:
    ItemDisplay();

    void showItem(const item::Item& item);

    std::shared_ptr<platform::display::MovieClip> clip;

private:
    std::shared_ptr<platform::text::TextField> m_nameField;
    std::shared_ptr<platform::text::TextField> m_descField;
};

} // namespace ui::inventory
