#pragma once

#include "platform/utils/ByteArray.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <cstdint>
#include <memory>

namespace quorvent::iso::model::storer::method {

// "binary-depth-zmap": a binary depth map of one element frame of the composed z-map model; relative
// heights for the model's element count, absolute heights for a resource named *.abszmap.
class BinaryZMapStoring : public StoringMethod<platform::utils::ByteArray> {
public:
    using Composed = ComposedModel<composition::utils::zmap::ZMap>;

    BinaryZMapStoring(std::shared_ptr<Composed> model, std::int32_t elementNb);

    bool storeZMap(const StoringInfo& info, const Resource& bytes);

private:
    std::shared_ptr<Composed> m_model;
    std::int32_t m_elementNb;
};

} // namespace quorvent::iso::model::storer::method
