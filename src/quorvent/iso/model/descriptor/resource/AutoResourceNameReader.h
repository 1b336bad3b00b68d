#pragma once

#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"
#include "quorvent/iso/model/descriptor/resource/OldResourceNameReader.h"
#include "quorvent/iso/model/descriptor/resource/ResourceNameReader.h"

namespace quorvent::iso::model::descriptor::resource {

// Reads a name with "/" by the path scheme, any other by the flat scheme.
class AutoResourceNameReader : public IResourceReader {
public:
    bool fillInfo(std::string_view name, const storer::StoringType& type, storer::StoringInfo& info) override;

private:
    OldResourceNameReader m_old;
    ResourceNameReader m_new;
};

} // namespace quorvent::iso::model::descriptor::resource
