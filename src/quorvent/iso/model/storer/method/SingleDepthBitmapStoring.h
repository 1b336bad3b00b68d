#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <memory>

namespace quorvent::iso::model::storer::method {

// "bitmap-depth-zmap": a bitmap of absolute heights, as the depth map of one element frame of the
// composed z-map model.
class SingleDepthBitmapStoring : public StoringMethod<platform::display::BitmapData> {
public:
    using Composed = ComposedModel<composition::utils::zmap::ZMap>;

    explicit SingleDepthBitmapStoring(std::shared_ptr<Composed> model);

    bool storeZMap(const StoringInfo& info, const Resource& bitmap);

private:
    std::shared_ptr<Composed> m_model;
};

} // namespace quorvent::iso::model::storer::method
