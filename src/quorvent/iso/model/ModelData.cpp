/*
 * Builds a model header and derives its composed flag from the type.
 */
#include "quorvent/iso/model/ModelData.h"

#include <utility>

namespace quorvent::iso::model {

// Reads this->type because the parameter is already moved from; type must stay declared before
// composed.
ModelData::ModelData(std::string id, ModelType type, std::int32_t fps)
    : type(std::move(type)), id(std::move(id)), fps(fps), composed(this->type.isComposed()) {}

} // namespace quorvent::iso::model
