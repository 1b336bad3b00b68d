/*
 * Gives an atlas bitmap to the manager that knows its layout, then fills the model with the images
 * cut from it. The constructor binds either one manager and model or a set of them by element;
 * both paths meet in storeSpriteSheet. Slots come from the image numbers the sheet lists, not from
 * the frame or angle of the reading.
 */
#include "quorvent/iso/model/storer/method/SpriteSheetStoring.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheet.h"

#include <utility>

namespace quorvent::iso::model::storer::method {

using platform::ecma::formatText;

SpriteSheetStoring::SpriteSheetStoring(std::shared_ptr<Manager> manager, std::shared_ptr<Model> model,
                                       Managers compManager, std::shared_ptr<Composed> compModel)
    : StoringMethod(StoringType::spritesheet, tools::container::classKey<platform::display::BitmapData>(),
                    manager != nullptr
                        ? Impl([this](const StoringInfo& i, const Resource& b) { return storeSimple(i, b); })
                        : Impl([this](const StoringInfo& i, const Resource& b) { return storeComposed(i, b); })) {
    // The manager alone decides the path, as in the callback choice above. A simple model passed
    // without a manager is dropped.
    if (manager != nullptr) {
        m_manager = std::move(manager);
        m_model = std::move(model);
    } else {
        m_compManager = std::move(compManager);
        m_compModel = std::move(compModel);
    }
}

bool SpriteSheetStoring::storeSimple(const StoringInfo& info, const Resource& bitmap) {
    return storeSpriteSheet(m_manager.get(), m_model.get(), info, bitmap);
}

bool SpriteSheetStoring::storeComposed(const StoringInfo& info, const Resource& bitmap) {
    // Uses find rather than operator[], so an unknown element adds no empty entry. An entry may
    // still hold a null manager, which storeSpriteSheet refuses.
    const auto manager = m_compManager.find(info.element);
    if (manager == m_compManager.end() || m_compModel == nullptr) {
        return false;
    }
    return storeSpriteSheet(manager->second.get(), m_compModel->get(info.element).get(), info, bitmap);
}

bool SpriteSheetStoring::storeSpriteSheet(Manager* manager, Model* model, const StoringInfo& info,
                                          const Resource& bitmap) {
    // Repeated from store() because this static method is public and can be called without passing
    // through it.
    if (*info.type != StoringType::spritesheet) {
        log(formatText("Can't store StoringType.{}, returning false.", info.type->toString()));
        return false;
    }
    if (manager == nullptr || model == nullptr) {
        return false;
    }
    const std::string file = info.getAdditional("filename").value_or("");
    // The bitmap and the sheet lookup share the file name from the reading. If no sheet answers to
    // it, the manager has already been given the bitmap, but the model is still untouched.
    manager->setBitmap(file, bitmap);
    const auto sheet = manager->getSpriteSheetByResourceName(file);
    if (sheet == nullptr) {
        log(formatText("No spritesheet from resource \"{}\" found in manager, returning false.", file));
        return false;
    }
    for (const std::int32_t imageNumber : sheet->getDependencies()) {
        const auto* place = manager->getInfo(imageNumber);
        // An image number without placement is skipped and its slot keeps what it had; the result
        // is still true.
        if (place != nullptr) {
            model->setData(imageNumber, sheet->createImage(*place));
        }
    }
    return true;
}

} // namespace quorvent::iso::model::storer::method
