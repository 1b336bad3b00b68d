#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/display/img/spriteSheet/Fwd.h"
#include "quorvent/iso/composition/utils/Fwd.h"
#include "quorvent/iso/composition/utils/layer/ZLayer.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/CompModelContainer.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::model {

// The store of everything a loaded model consists of, by model id. A composed model's sprite-sheet
// managers are kept under id + "-" + element name, a simple model's under its id. Setting a key again
// replaces its value; nothing is ever removed; an absent key gives null. A model may be shared: its id
// then finds the header of the model it shares, whose own id leads to the rest.
class ModelLibrary {
public:
    using FixModel = tools::assets::WithOffset<display::img::ImageInterface>;
    using SimpleModel = IsoAssetModel<display::img::ImageInterface>;
    using ImageContainer = CompModelContainer<display::img::ImageInterface>;
    using ZMapContainer = CompModelContainer<composition::utils::zmap::ZMap>;
    using ZLayerContainer = CompModelContainer<composition::utils::layer::ZLayer::Stack>;
    using SpriteSheetManager = display::img::spriteSheet::SpriteSheetManager;
    using CompositionManager = composition::utils::CompositionManager;

    void setSpriteSheetManager(const std::string& key, std::shared_ptr<SpriteSheetManager> manager);
    void setSimpleModel(const std::string& id, std::shared_ptr<SimpleModel> model);
    void setModelData(const std::string& id, std::shared_ptr<ModelData> data);
    // The model `id` is the model `sameAs`, loaded once for both, now or later.
    void shareModel(const std::string& id, const std::string& sameAs);
    void setFixModel(const std::string& id, std::shared_ptr<FixModel> image);
    void setCompositionManager(const std::string& id, std::shared_ptr<CompositionManager> manager);
    void setComposedModelZMap(const std::string& id, std::shared_ptr<ZMapContainer::Composed> model);
    void setComposedModelZLayer(const std::string& id, std::shared_ptr<ZLayerContainer::Composed> model);
    void setComposedModel(const std::string& id, std::shared_ptr<ImageContainer::Composed> model);
    [[nodiscard]] std::shared_ptr<SpriteSheetManager> getSpriteSheetManager(std::string_view key) const;
    [[nodiscard]] std::shared_ptr<SimpleModel> getSimpleModel(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<ModelData> getModelData(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<FixModel> getFixModel(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<CompositionManager> getCompositionManager(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<ZMapContainer::Composed> getComposedModelZMap(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<ZLayerContainer::Composed> getComposedModelZLayer(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<ImageContainer::Composed> getComposedModel(std::string_view id) const;
    // The ids of every model with a header, each once.
    [[nodiscard]] std::vector<std::string> getAllModelKey() const;

    // The fallback image of a model whose resource cannot be read: 30 x 30, every pixel transparent.
    // Made on first use.
    static const std::shared_ptr<platform::display::BitmapData>& defaultDisplay();
    // A placeholder of the same size for elements, fully transparent as well. Made on first use.
    static const std::shared_ptr<platform::display::BitmapData>& defaultElemDisplay();
    static std::shared_ptr<platform::display::BitmapData> CreateDefault();
    static std::shared_ptr<platform::display::BitmapData> CreateElemDefault();

private:
    template <class T>
    using ById = std::map<std::string, std::shared_ptr<T>, std::less<>>;

    template <class T>
    static std::shared_ptr<T> find(const ById<T>& map, std::string_view key) {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }

    ZMapContainer m_zmapContainer;
    ZLayerContainer m_zlayerContainer;
    ById<SpriteSheetManager> m_spriteSheetManagers;
    ById<SimpleModel> m_simple;
    ById<FixModel> m_fix;
    ImageContainer m_composedContainer;
    ById<CompositionManager> m_compManager;
    ById<ModelData> m_all;
    std::map<std::string, std::string, std::less<>> m_shared;
};

} // namespace quorvent::iso::model
