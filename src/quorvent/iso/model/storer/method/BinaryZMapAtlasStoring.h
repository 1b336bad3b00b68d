#pragma once

#include "platform/utils/ByteArray.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::iso::model::storer::method {

// "binary-depth-zmap-atlas": the depth of a composed z-map model packed as its colour is, one binary map
// per colour atlas, laid out as that atlas. The map "depth/<path>.zmap" (".abszmap": absolute heights)
// serves the atlas "color/<path>.<image extension>" of its element: every frame placed in that atlas gets
// the map's rectangle of the frame as a depth map of its own, read as "binary-depth-zmap" reads one.
class BinaryZMapAtlasStoring : public StoringMethod<platform::utils::ByteArray> {
public:
    using Composed = ComposedModel<composition::utils::zmap::ZMap>;
    using Manager = display::img::spriteSheet::SpriteSheetManager;
    using Managers = std::map<std::string, std::shared_ptr<Manager>, std::less<>>;

    // The sprite-sheet managers of the composed elements, by element name, give the frames' places.
    BinaryZMapAtlasStoring(std::shared_ptr<Composed> model, Managers managers, std::int32_t elementNb);

    bool storeAtlas(const StoringInfo& info, const Resource& bytes);

    // What a depth atlas and its colour atlas share: the path below the first folder, without extension.
    [[nodiscard]] static std::string_view atlasPath(std::string_view file);

private:
    // Stores the frame's rectangle of the map; false, with a warning, when it does not lie inside the map.
    bool storeFrame(const std::string& file, const std::string& element, std::int32_t index,
                    const composition::utils::zmap::ZMap& atlas,
                    const display::img::spriteSheet::SpriteSheetInfo& place);

    std::shared_ptr<Composed> m_model;
    Managers m_managers;
    std::int32_t m_elementNb;
};

} // namespace quorvent::iso::model::storer::method
