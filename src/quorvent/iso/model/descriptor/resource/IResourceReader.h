#pragma once

#include "quorvent/iso/model/storer/StoringInfo.h"
#include "quorvent/iso/model/storer/StoringType.h"

#include <string_view>

namespace quorvent::iso::model::descriptor::resource {

// Reads what an archive resource is from its name, for the reading a storing method needs.
class IResourceReader {
public:
    virtual ~IResourceReader() = default;
    // False, with info left as it was, when the name cannot be read for that type.
    virtual bool fillInfo(std::string_view name, const storer::StoringType& type, storer::StoringInfo& info) = 0;
};

} // namespace quorvent::iso::model::descriptor::resource
