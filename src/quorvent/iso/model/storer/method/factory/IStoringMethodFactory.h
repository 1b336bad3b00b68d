#pragma once

#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/storer/method/IStoringMethod.h"

#include <memory>
#include <string_view>

namespace quorvent::iso::model::storer::method::factory {

// Makes the storing method a descriptor names, bound to that model's containers in the library.
class IStoringMethodFactory {
public:
    virtual ~IStoringMethodFactory() = default;
    // Null for a name without method.
    virtual std::shared_ptr<IStoringMethod> create(std::string_view name, ModelLibrary& lib, const ModelData& data) = 0;
};

} // namespace quorvent::iso::model::storer::method::factory
