/*
 * Stores the parts of loaded models in separate maps, each filled and read on its own, with no
 * check that the parts of one id are complete. Only getModelData and getAllModelKey know about
 * shared models; the other getters look for exactly the id they are given. A caller therefore
 * fetches the header first and uses the id inside it for the rest. The placeholder images belong
 * to no library and are common to the whole program.
 */
#include "quorvent/iso/model/ModelLibrary.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/model/ModelData.h"

#include <cstdint>
#include <utility>

namespace quorvent::iso::model {

namespace {

constexpr int placeholderSide = 30;
// Colours with an alpha of 0: the placeholders draw nothing.
constexpr std::uint32_t transparentRed = 0x00FF0000u;
constexpr std::uint32_t transparentGreen = 0x0000FF00u;

} // namespace

void ModelLibrary::setSpriteSheetManager(const std::string& key, std::shared_ptr<SpriteSheetManager> manager) {
    m_spriteSheetManagers[key] = std::move(manager);
}

void ModelLibrary::setSimpleModel(const std::string& id, std::shared_ptr<SimpleModel> model) {
    m_simple[id] = std::move(model);
}

void ModelLibrary::setModelData(const std::string& id, std::shared_ptr<ModelData> data) {
    m_all[id] = std::move(data);
}

void ModelLibrary::setFixModel(const std::string& id, std::shared_ptr<FixModel> image) {
    m_fix[id] = std::move(image);
}

void ModelLibrary::setCompositionManager(const std::string& id, std::shared_ptr<CompositionManager> manager) {
    m_compManager[id] = std::move(manager);
}

void ModelLibrary::setComposedModelZMap(const std::string& id, std::shared_ptr<ZMapContainer::Composed> model) {
    m_zmapContainer.add(id, std::move(model));
}

void ModelLibrary::setComposedModelZLayer(const std::string& id, std::shared_ptr<ZLayerContainer::Composed> model) {
    m_zlayerContainer.add(id, std::move(model));
}

void ModelLibrary::setComposedModel(const std::string& id, std::shared_ptr<ImageContainer::Composed> model) {
    m_composedContainer.add(id, std::move(model));
}

std::shared_ptr<ModelLibrary::SpriteSheetManager> ModelLibrary::getSpriteSheetManager(std::string_view key) const {
    return find(m_spriteSheetManagers, key);
}

std::shared_ptr<ModelLibrary::SimpleModel> ModelLibrary::getSimpleModel(std::string_view id) const {
    return find(m_simple, id);
}

void ModelLibrary::shareModel(const std::string& id, const std::string& sameAs) {
    // Only the link is stored, without a look at whether sameAs is loaded, so a share can be
    // declared while its model is still loading. A second call for the same id replaces the link.
    m_shared.insert_or_assign(id, sameAs);
}

std::shared_ptr<ModelData> ModelLibrary::getModelData(std::string_view id) const {
    // A header stored under the id itself wins over a link, so a model loaded later under a shared
    // id takes the link's place.
    if (auto data = find(m_all, id)) {
        return data;
    }
    const auto shared = m_shared.find(id);
    // Follows one link only. With "c" linked to "b" and "b" linked to "a", asking for "c" looks
    // for a header stored under "b" and gives null, even if "a" is loaded. Links must therefore
    // name the model that is really loaded.
    return shared == m_shared.end() ? nullptr : find(m_all, shared->second);
}

std::shared_ptr<ModelLibrary::FixModel> ModelLibrary::getFixModel(std::string_view id) const {
    return find(m_fix, id);
}

std::shared_ptr<ModelLibrary::CompositionManager> ModelLibrary::getCompositionManager(std::string_view id) const {
    return find(m_compManager, id);
}

std::shared_ptr<ModelLibrary::ZMapContainer::Composed> ModelLibrary::getComposedModelZMap(std::string_view id) const {
    return m_zmapContainer.get(id);
}

std::shared_ptr<ModelLibrary::ZLayerContainer::Composed> ModelLibrary::getComposedModelZLayer(
    std::string_view id) const {
    return m_zlayerContainer.get(id);
}

std::shared_ptr<ModelLibrary::ImageContainer::Composed> ModelLibrary::getComposedModel(std::string_view id) const {
    return m_composedContainer.get(id);
}

std::vector<std::string> ModelLibrary::getAllModelKey() const {
    std::vector<std::string> keys;
    keys.reserve(m_all.size());
    for (const auto& entry : m_all) {
        keys.push_back(entry.first);
    }
    for (const auto& [id, sameAs] : m_shared) {
        // Leaves out ids already listed through their own header and links whose model has no
        // header yet. With headers "a" and "b" and the links "b" to "a", "c" to "a" and "d" to
        // "x", the result is "a", "b", "c".
        if (!m_all.contains(id) && m_all.contains(sameAs)) {
            keys.push_back(id);
        }
    }
    return keys;
}

const std::shared_ptr<platform::display::BitmapData>& ModelLibrary::defaultDisplay() {
    // Initialised once, on the first call, even when several threads call. Every caller gets the
    // same bitmap, so drawing into it would change the fallback for all of them.
    static const std::shared_ptr<platform::display::BitmapData> placeholder = CreateDefault();
    return placeholder;
}

const std::shared_ptr<platform::display::BitmapData>& ModelLibrary::defaultElemDisplay() {
    static const std::shared_ptr<platform::display::BitmapData> placeholder = CreateElemDefault();
    return placeholder;
}

std::shared_ptr<platform::display::BitmapData> ModelLibrary::CreateDefault() {
    // Makes a new bitmap at each call; defaultDisplay is the way to the common one.
    return platform::display::BitmapData::create(placeholderSide, placeholderSide, true, transparentRed);
}

std::shared_ptr<platform::display::BitmapData> ModelLibrary::CreateElemDefault() {
    return platform::display::BitmapData::create(placeholderSide, placeholderSide, true, transparentGreen);
}

} // namespace quorvent::iso::model
