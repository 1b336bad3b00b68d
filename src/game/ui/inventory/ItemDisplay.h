#pragma once

#include "game/item/Fwd.h"
#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/signals/ScopedConnection.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ui::inventory {

// The item picked in the inventory, large, from the symbol "skerrowin.fla.itemDisplay": its name and
// description as plain text and its picture, read from the application folder the first time it is shown,
// fitted into the 100 x 100 square "picture". A picture that cannot be read is told once (by the asset store,
// or here for an address that leaves the folder) and the item is shown without it. Without the symbol it
// shows nothing.
class ItemDisplay {
public:
    static constexpr double pictureSide = 100;

    ItemDisplay();
    ~ItemDisplay();
    ItemDisplay(const ItemDisplay&) = delete;
    ItemDisplay& operator=(const ItemDisplay&) = delete;

    void showItem(const item::Item& item);

    std::shared_ptr<platform::display::MovieClip> clip;

private:
    void showPicture(const item::Item& item);
    // Shows the picture of the item shown, or asks for it when no other is being read.
    void refreshPicture();
    void loadPicture(const std::string& address);
    void onPictureLoaded();
    void placePicture(const std::string& address);

    std::shared_ptr<platform::text::TextField> m_nameField;
    std::shared_ptr<platform::text::TextField> m_descField;
    std::shared_ptr<platform::display::MovieClip> m_picture;
    // The picture of the item shown, and the item's identifier.
    std::optional<std::string> m_pictureAddress;
    std::string m_itemId;
    // The loading of a picture, while it runs.
    std::shared_ptr<quorvent::core::entity::Entity> m_loading;
    quorvent::signals::ScopedConnection m_loaded;
    // Addresses refused already, each told once.
    std::set<std::string> m_refused;
};

} // namespace ui::inventory
