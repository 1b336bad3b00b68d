#pragma once

#include "quorvent/iso/model/storer/StoringInfo.h"
#include "quorvent/iso/model/storer/StoringType.h"

#include <any>

namespace quorvent::iso::model::storer::method {

// Takes one archive resource, read by its name into info, into a model.
class IStoringMethod {
public:
    virtual ~IStoringMethod() = default;
    // True when the data went into the model, false when the method refused it.
    virtual bool store(const StoringInfo& info, const std::any& data) = 0;
    [[nodiscard]] virtual const StoringType& getStoringType() const = 0;
};

} // namespace quorvent::iso::model::storer::method
