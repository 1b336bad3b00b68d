#pragma once

#include "quorvent/iso/model/ModelType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace quorvent::iso::model {

// The header of a loaded model: its id (its key in the model library), its kind, the frame rate of its
// animations and the facts its loaders recorded ("useDepth", "spritesheet").
class ModelData {
public:
    ModelType type;
    std::map<std::string, std::string, std::less<>> metadata;
    std::string id;
    std::int32_t fps;
    // Whether type is composed, of any composition type.
    bool composed;

    ModelData(std::string id, ModelType type, std::int32_t fps = 15);
};

} // namespace quorvent::iso::model
