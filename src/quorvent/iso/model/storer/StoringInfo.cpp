/*
 * Holds what a resource name was read as, in an object made for reuse. init sets every public
 * field and starts an empty additional map, setAdditional fills that map, and release drops the
 * map alone, so the other fields keep their old values until the next init.
 */
#include "quorvent/iso/model/storer/StoringInfo.h"

#include <utility>

namespace quorvent::iso::model::storer {

StoringInfo& StoringInfo::init(const StoringType& type_, std::string suffix_, bool isColor_, std::int32_t frame_,
                               double angleDegree_, std::string animation_, std::string element_) {
    // Only the address is kept, so the type must outlive the info, as the static StoringType
    // constants do.
    type = &type_;
    suffix = std::move(suffix_);
    isColor = isColor_;
    frame = frame_;
    angleDegree = angleDegree_;
    animation = std::move(animation_);
    element = std::move(element_);
    m_additional = std::make_unique<std::unordered_map<std::string, std::string>>();
    return *this;
}

void StoringInfo::setAdditional(const std::string& key, std::string value) {
    if (m_additional == nullptr) {
        m_additional = std::make_unique<std::unordered_map<std::string, std::string>>();
    }
    (*m_additional)[key] = std::move(value);
}

// Returns a copy, which stays valid after release; a key set to an empty string gives that string,
// not nullopt.
std::optional<std::string> StoringInfo::getAdditional(const std::string& key) const {
    if (m_additional == nullptr) {
        return std::nullopt;
    }
    const auto found = m_additional->find(key);
    return found == m_additional->end() ? std::nullopt : std::optional<std::string>(found->second);
}

void StoringInfo::release() {
    m_additional.reset();
}

} // namespace quorvent::iso::model::storer
