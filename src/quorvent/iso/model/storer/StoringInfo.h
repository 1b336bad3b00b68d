#pragma once

#include "quorvent/iso/model/storer/StoringType.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace quorvent::iso::model::storer {

// The reading of one resource name of a model archive. Pooled: every field comes from the latest init,
// which also gives the info a new additional map; release drops that map.
class StoringInfo {
public:
    StoringInfo& init(const StoringType& type, std::string suffix, bool isColor, std::int32_t frame, double angleDegree,
                      std::string animation, std::string element = {});

    void setAdditional(const std::string& key, std::string value);
    // Nothing for a key never set, or without a map.
    [[nodiscard]] std::optional<std::string> getAdditional(const std::string& key) const;
    [[nodiscard]] bool hasAdditional() const { return m_additional != nullptr; }
    void release();

    const StoringType* type = &StoringType::other;
    std::string suffix;
    bool isColor = true;
    std::int32_t frame = -1;
    std::string element;
    std::string animation;
    double angleDegree = std::numeric_limits<double>::quiet_NaN();

private:
    std::unique_ptr<std::unordered_map<std::string, std::string>> m_additional;
};

} // namespace quorvent::iso::model::storer
