#pragma once

#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/descriptor/IModelDescriptorReader.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorvent::iso::model::descriptor {

// Makes the reader of one descriptor text for a model of the library.
class IReaderFactory {
public:
    virtual ~IReaderFactory() = default;
    // Null, logged, when the text cannot be read as a descriptor.
    virtual std::shared_ptr<IModelDescriptorReader> get(std::string_view text, std::shared_ptr<ModelLibrary> lib,
                                                        const std::string& id) = 0;
};

} // namespace quorvent::iso::model::descriptor
