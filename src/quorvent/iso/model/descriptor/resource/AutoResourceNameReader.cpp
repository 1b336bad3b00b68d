/*
 * Picks the naming scheme from the name alone, so a flat file name placed inside a folder contains
 * a slash and is split as a path.
 */
#include "quorvent/iso/model/descriptor/resource/AutoResourceNameReader.h"

namespace quorvent::iso::model::descriptor::resource {

bool AutoResourceNameReader::fillInfo(std::string_view name, const storer::StoringType& type,
                                      storer::StoringInfo& info) {
    if (name.find('/') != std::string_view::npos) {
        return m_new.fillInfo(name, type, info);
    }
    return m_old.fillInfo(name, type, info);
}

} // namespace quorvent::iso::model::descriptor::resource
