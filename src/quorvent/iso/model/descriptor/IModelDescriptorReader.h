#pragma once

#include "quorvent/iso/model/storer/Fwd.h"

#include <memory>

namespace quorvent::iso::model::descriptor {

// Reads one model descriptor into the model library.
class IModelDescriptorReader {
public:
    virtual ~IModelDescriptorReader() = default;
    // The storer of the model's archive entries; null when the descriptor has no header (nothing stored).
    virtual std::shared_ptr<storer::ModelStorer> read() = 0;
};

} // namespace quorvent::iso::model::descriptor
