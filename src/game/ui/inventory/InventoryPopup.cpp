#include "game/ui/inventory/InventoryPopup.h"

#include "game/Application.h"
#include "game/item/Inventory.h"
#include "game/item/Item.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/ui/inventory/ItemDisplay.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/display/MovieClip.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/gui/buttons/TextButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/assets/Clip.h"

#include <optional>
#include <utility>

namespace ui::inventory {

using platform::display::MovieClip;
using quorvent::gui::buttons::MobileButton;
using quorvent::gui::buttons::TextButton;
using quorvent::standard::layer::utils::Anchor;
using quorvent::tools::assets::Clip;

const item::Item& InventoryPopup::emptyItem() {
    static const item::Item empty("null", "Empty", "Your inventory is empty.", std::nullopt);
    return empty;
}

InventoryPopup::InventoryPopup(std::shared_ptr<item::Inventory> inventory)
    : PopUp(skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.inventoryPopup", false, Anchor::center(),
            Anchor::center()),
      m_inventory(std::move(inventory)),
      m_clip(std::dynamic_pointer_cast<MovieClip>(skin)),
      m_itemDisplay(std::make_unique<ItemDisplay>()) {
    setUtilityWidth(utilityWidth, utilityHeight);
    if (m_clip == nullptr) {
        return;
    }
    if (const auto slider = Clip::mc(m_clip.get(), "slider")) {
        m_slider = std::make_unique<other::SliderBlock>(slider, std::vector<other::SliderBlock::ClipPtr>{}, false,
                                                        entryOffset, std::nullopt);
    }
    m_displayContainer = Clip::mc(m_clip.get(), "displayContainer");
    if (const auto close = Clip::mc(m_clip.get(), "closeBtn")) {
        // Not selectable: every press closes, at every opening.
        m_closeButton = std::make_unique<MobileButton>(close, Clip::mc(close.get(), "zoneClick"));
        m_closeButton->onSelect([this] { onCloseBtn(); });
    }
}

InventoryPopup::~InventoryPopup() = default;

void InventoryPopup::init() {
    setUpItemSlider();
}

void InventoryPopup::onOpen() {}

void InventoryPopup::setUpItemSlider() {
    if (m_displayContainer != nullptr && m_itemDisplay->clip != nullptr) {
        m_displayContainer->addChild(m_itemDisplay->clip);
    }
    m_itemsButtons.clear();
    m_lastBtnSelected = nullptr;
    ItemPtr first;
    if (m_inventory != nullptr && m_slider != nullptr) {
        for (const auto& item : m_inventory->iterator()) {
            auto entry = quorvent::assets::Assets::global().getMovieClip<MovieClip>(
                skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.inventoryItemSlider");
            if (entry == nullptr) {
                continue;
            }
            // Not selectable: every press shows the button's item.
            auto button = std::make_unique<TextButton>(entry, item->name, Clip::mc(entry.get(), "zoneClick"),
                                                       quorvent::gui::buttons::ButtonOptions{},
                                                       quorvent::gui::buttons::TitleOptions{.embedFonts = true});
            button->onSelect([this, pressed = button.get(), item] { onSelectBtn(*pressed, item); });
            if (first == nullptr) {
                first = item;
            }
            m_slider->addElement(entry);
            m_itemsButtons.push_back(std::move(button));
        }
    }
    if (m_itemsButtons.empty()) {
        m_itemDisplay->showItem(emptyItem());
    } else {
        onSelectBtn(*m_itemsButtons.front(), first);
    }
}

void InventoryPopup::onSelectBtn(TextButton& button, const ItemPtr& item) {
    if (m_lastBtnSelected != nullptr) {
        m_lastBtnSelected->setEnabled(true);
    }
    m_lastBtnSelected = &button;
    button.setEnabled(false);
    m_itemDisplay->showItem(*item);
}

void InventoryPopup::onCloseBtn() {
    const auto* application = Application::global;
    if (application != nullptr && application->skerrowinEngine != nullptr &&
        application->skerrowinEngine->popupSystem != nullptr) {
        application->skerrowinEngine->popupSystem->removePopUp(*this);
    }
}

void InventoryPopup::displayItem(const item::Item& item) {
    m_itemDisplay->showItem(item);
}

void InventoryPopup::onClose() {
    if (m_slider != nullptr) {
        m_slider->removeAll();
    }
    for (const auto& button : m_itemsButtons) {
        button->deleteButton();
    }
    m_itemsButtons.clear();
    m_lastBtnSelected = nullptr;
}

} // namespace ui::inventory
