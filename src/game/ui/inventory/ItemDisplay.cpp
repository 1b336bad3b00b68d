#include "game/ui/inventory/ItemDisplay.h"

#include "game/item/Item.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/tools/assets/Clip.h"

namespace ui::inventory {

using quorvent::tools::assets::Clip;

ItemDisplay::ItemDisplay()
    : clip(quorvent::assets::Assets::global().getMovieClip<platform::display::MovieClip>(
          skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.itemDisplay")),
      m_nameField(Clip::tf(clip.get(), "title")),
      m_descField(Clip::tf(clip.get(), "desc")) {}

void ItemDisplay::showItem(const item::Item& item) {
    if (m_nameField != nullptr) {
        m_nameField->setText(item.name.value_or(""));
    }
    if (m_descField != nullptr) {
        m_descField->setText(item.desc.value_or(""));
    }
}

} // namespace ui::inventory
