#pragma once

#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"

namespace quorvent::iso::model::descriptor::resource {

// Reads names of the form mark/element/animation/angle in tenths of a degree/.../frame file.
class ResourceNameReader : public IResourceReader {
public:
    bool fillInfo(std::string_view name, const storer::StoringType& type, storer::StoringInfo& info) override;
};

} // namespace quorvent::iso::model::descriptor::resource
