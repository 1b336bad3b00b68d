#include "game/ui/inventory/ItemDisplay.h"

#include "game/Application.h"
#include "game/item/Item.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/text/TextField.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/tools/assets/Clip.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ui::inventory {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::assets::Assets;
using quorvent::tools::assets::Clip;

namespace {

quorvent::core::Engine* engine() {
    const auto* application = Application::global;
    return application == nullptr || application->skerrowinEngine == nullptr ? nullptr
                                                                             : application->skerrowinEngine->engine;
}

} // namespace

ItemDisplay::ItemDisplay()
    : clip(Assets::global().getMovieClip<platform::display::MovieClip>(skerrowin::fla::SymbolClasses::libraryName(),
                                                                       "skerrowin.fla.itemDisplay")),
      m_nameField(Clip::tf(clip.get(), "title")),
      m_descField(Clip::tf(clip.get(), "desc")),
      m_picture(Clip::mc(clip.get(), "picture")) {}

ItemDisplay::~ItemDisplay() {
    if (m_loading != nullptr && m_loading->engine() != nullptr) {
        m_loading->engine()->removeEntity(m_loading);
    }
}

void ItemDisplay::showItem(const item::Item& item) {
    if (m_nameField != nullptr) {
        m_nameField->setText(item.name.value_or(""));
    }
    if (m_descField != nullptr) {
        m_descField->setText(item.desc.value_or(""));
    }
    showPicture(item);
}

void ItemDisplay::showPicture(const item::Item& item) {
    if (m_picture == nullptr) {
        return;
    }
    while (m_picture->numChildren() > 0) {
        m_picture->removeChildAt(0);
    }
    m_pictureAddress = item.imageUrl;
    m_itemId = item.id;
    refreshPicture();
}

void ItemDisplay::refreshPicture() {
    if (!m_pictureAddress) {
        return;
    }
    const std::string& address = *m_pictureAddress;
    if (const char* refusal = platform::filesystem::ConfinedPath::lexicalRefusal(address)) {
        if (m_refused.insert(address).second) {
            quorvent::monitoring::Monitoring::log(
                quorvent::monitoring::Criticality::warning,
                formatText("The picture {} of the item {} is refused ({}): the item is shown without it.",
                           inQuotes(address), inQuotes(m_itemId), refusal),
                "item", "gui");
        }
    } else if (Assets::global().getBitmapData(address) != nullptr) {
        placePicture(address);
    } else if (!Assets::global().hasFailed(address) && m_loading == nullptr) {
        // A picture that failed was told by the asset store, once: the item goes without it.
        loadPicture(address);
    }
}

void ItemDisplay::loadPicture(const std::string& address) {
    auto* target = engine();
    if (target == nullptr) {
        return;
    }
    auto loader = std::make_shared<quorvent::standard::loading::components::AssetsLoader>(
        std::vector<std::string>{address}, &Assets::global(), std::nullopt, false,
        quorvent::assets::AssetsType::bitmapData);
    m_loaded = quorvent::signals::ScopedConnection(loader->completed, [this] { onPictureLoaded(); });
    m_loading = std::make_shared<quorvent::core::entity::Entity>("item-picture");
    m_loading->add(loader);
    target->addEntity(m_loading);
}

void ItemDisplay::onPictureLoaded() {
    m_loaded.disconnect();
    if (m_loading->engine() != nullptr) {
        m_loading->engine()->removeEntity(m_loading);
    }
    // The loader is still inside its own signal.
    platform::MainLoop::instance().releaseLater(std::move(m_loading));
    // The item shown meanwhile may be another one, whose picture is then asked for.
    refreshPicture();
}

void ItemDisplay::placePicture(const std::string& address) {
    const auto data = Assets::global().getBitmapData(address);
    if (data->width() <= 0 || data->height() <= 0) {
        return;
    }
    auto picture = std::make_shared<platform::display::Bitmap>(data);
    const double scale = std::min({1.0, pictureSide / data->width(), pictureSide / data->height()});
    picture->setScaleX(scale);
    picture->setScaleY(scale);
    picture->setX((pictureSide - data->width() * scale) * 0.5);
    picture->setY((pictureSide - data->height() * scale) * 0.5);
    m_picture->addChild(picture);
}

} // namespace ui::inventory
