#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <memory>

namespace quorvent::iso::model::storer::method {

// "swf-video-angle": a clip package whose root shows the video of one direction as the clip "video",
// and its alpha, when it has one, as the clip "video_alpha"; frame j + 1 of the clips goes into frame j of
// that direction, as a video image or, cached, as its bitmap.
class VideoAngleStoring : public StoringMethod<platform::display::ClipPackage> {
public:
    using Model = IsoAssetModel<display::img::ImageInterface>;
    using Composed = ComposedModel<display::img::ImageInterface>;

    VideoAngleStoring(bool cacheAsBitmap, std::shared_ptr<Model> model, std::shared_ptr<Composed> compModel);

    bool storeVideo(Model* model, const StoringInfo& info, const std::shared_ptr<platform::display::MovieClip>& clip);
    bool storeSimple(const StoringInfo& info, const Resource& package);
    bool storeComposed(const StoringInfo& info, const Resource& package);

private:
    std::shared_ptr<Model> m_model;
    std::shared_ptr<Composed> m_compModel;
    bool m_cacheAsBitmap;
};

} // namespace quorvent::iso::model::storer::method
