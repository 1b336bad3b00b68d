#pragma once

#include <string>

namespace quorvent::standard::components {

// The name of the model an entity was made from, for the scene writer.
class ModelInfos {
public:
    std::string modelName;

    explicit ModelInfos(std::string modelName) : modelName(std::move(modelName)) {}
};

} // namespace quorvent::standard::components
