#pragma once

#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/storer/StoringInfo.h"

#include <cstdint>
#include <optional>

namespace quorvent::iso::model::storer::method {

// The slot of a depth reading in the composed z-map model. The animation is looked up in the first
// element, as all elements share one layout; an element the model does not have gives none.
class DepthSlot {
public:
    DepthSlot() = delete;

    static std::optional<std::int32_t> of(const ComposedModel<composition::utils::zmap::ZMap>* model,
                                          const StoringInfo& info);
};

} // namespace quorvent::iso::model::storer::method
