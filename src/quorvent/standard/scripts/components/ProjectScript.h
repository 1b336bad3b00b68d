#pragma once

#include <string>

namespace quorvent::standard::scripts::components {

// One scenario project: the name its modules' script objects log under.
class ProjectScript {
public:
    std::string name;
};

} // namespace quorvent::standard::scripts::components
