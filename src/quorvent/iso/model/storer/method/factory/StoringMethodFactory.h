#pragma once

#include "quorvent/iso/model/storer/method/factory/IStoringMethodFactory.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::iso::model::storer::method::factory {

// The storing methods by the names descriptors give them (exact, case matters). A maker answers null
// when the library lacks the containers it would write into.
class StoringMethodFactory : public IStoringMethodFactory {
public:
    using Maker = std::function<std::shared_ptr<IStoringMethod>(ModelLibrary& lib, const ModelData& data)>;

    StoringMethodFactory();

    // Whether "swf-video-angle" methods store bitmap snapshots of the video frames.
    bool cacheVideoAsBitmap = false;

    std::shared_ptr<IStoringMethod> videoAngle(ModelLibrary& lib, const ModelData& data) const;
    static std::shared_ptr<IStoringMethod> spritesheet(ModelLibrary& lib, const ModelData& data);
    static std::shared_ptr<IStoringMethod> speechAnim(ModelLibrary& lib, const ModelData& data);
    static std::shared_ptr<IStoringMethod> singleBitmap(ModelLibrary& lib, const ModelData& data);
    static std::shared_ptr<IStoringMethod> depthBitmap(ModelLibrary& lib, const ModelData& data);
    static std::shared_ptr<IStoringMethod> depthBinary(ModelLibrary& lib, const ModelData& data);
    // Depth maps packed as the elements' colour atlases are: needs the descriptor's sprite sheets.
    static std::shared_ptr<IStoringMethod> depthBinaryAtlas(ModelLibrary& lib, const ModelData& data);
    // Null, with a critical log, for a name without maker.
    std::shared_ptr<IStoringMethod> create(std::string_view name, ModelLibrary& lib, const ModelData& data) override;
    // Replaces the maker of that name.
    void addMethod(const std::string& name, Maker maker);

private:
    std::map<std::string, Maker, std::less<>> m_creationFunc;
};

} // namespace quorvent::iso::model::storer::method::factory
