#pragma once

#include "quorvent/display/img/Fwd.h"
#include "quorvent/iso/animation/utils/AnimationInfo.h"
#include "quorvent/iso/composition/utils/Fwd.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/iso/model/descriptor/IModelDescriptorReader.h"
#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"
#include "quorvent/iso/model/storer/method/factory/IStoringMethodFactory.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::model::descriptor {

// Reads a model descriptor (XML) into the library: the header, the frame model or the composed model
// with its composition, the sprite-sheet atlases, the storer of the archive and every frame's pivot
// and atlas place. Serves one descriptor.
class XmlModelDescriptorReader : public IModelDescriptorReader {
public:
    using ImageModel = IsoAssetModel<display::img::ImageInterface>;
    using OffsetSetter = std::function<void(std::int32_t index, double x, double y)>;
    using AtlasSetter = std::function<void(std::int32_t index, const std::string& atlasId, std::int32_t x,
                                           std::int32_t y, std::int32_t width, std::int32_t height)>;

    // The document's root element becomes the descriptor's root.
    XmlModelDescriptorReader(std::shared_ptr<const pugi::xml_document> document, std::shared_ptr<ModelLibrary> lib,
                             std::string id);

    void setStorerUtilities(std::shared_ptr<storer::method::factory::IStoringMethodFactory> storingFact,
                            std::shared_ptr<resource::IResourceReader> resourceReader);
    std::shared_ptr<storer::ModelStorer> read() override;

    // The attribute's value; otherwise the default, logged at level (when it is not empty) as the
    // message followed by where the default comes from.
    static std::string getAtt(const pugi::xml_node& node, const char* name, const std::string& defaultValue,
                              std::string_view level = {}, const std::string& message = {});
    static void doubleInsert(const OffsetSetter& first, const OffsetSetter& second, std::int32_t index, double x,
                             double y);

private:
    std::shared_ptr<ModelData> readHeader();
    // False, logged, when the composed model would hold more frames than a model may.
    bool createModel(const std::shared_ptr<ModelData>& data);
    std::shared_ptr<ImageModel> readAnimations(const pugi::xml_node& node);
    void readAnimationHeader(const pugi::xml_node& node, ImageModel& model);
    std::shared_ptr<composition::utils::CompositionManager> readElements(const pugi::xml_node& node);
    void readGroups(composition::utils::CompositionManager& manager);
    void readGroupContent(const pugi::xml_node& node, composition::utils::CompositionManager& manager);
    template <class Data>
    static std::shared_ptr<ComposedModel<Data>> copyCompModel(const ImageModel& model,
                                                              const std::vector<std::string>& elementNames);
    void createSpriteSheetManagers(const ModelData& data);
    void readSpriteSheet(const pugi::xml_node& node, bool composed);
    std::shared_ptr<storer::ModelStorer> readResourceType(const ModelData& data);
    std::shared_ptr<storer::ModelStorer> createStorer(const ModelData& data, const std::string& display,
                                                      const std::string& depth);
    void readContent(const pugi::xml_node& resources, const ModelData& data);
    // The setters of one element's frames; none for an element the model does not have.
    bool elementSetters(const ModelData& data, const std::string& element, OffsetSetter& offsetSetter,
                        AtlasSetter& atlasSetter) const;
    // On the animation of every frame model the descriptor made, so that all elements and their depth
    // copies lay out their directions alike.
    void setStartAngle(const ModelData& data, const std::string& animName, double start) const;
    double readResourceContent(const pugi::xml_node& node, const animation::utils::AnimationInfo& record,
                               const OffsetSetter& offsetSetter, const AtlasSetter& atlasSetter);
    static void readSSContent(const pugi::xml_node& node, std::int32_t index, const AtlasSetter& atlasSetter);
    void log(std::string_view level, const std::string& message) const;

    std::shared_ptr<const pugi::xml_document> m_document;
    pugi::xml_node m_xml;
    std::shared_ptr<storer::method::factory::IStoringMethodFactory> m_storingFact;
    std::shared_ptr<resource::IResourceReader> m_resourceReader;
    std::string m_modelId;
    std::shared_ptr<ModelLibrary> m_lib;
};

} // namespace quorvent::iso::model::descriptor
