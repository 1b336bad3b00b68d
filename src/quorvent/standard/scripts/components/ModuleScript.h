#pragma once

#include <string>

namespace quorvent::standard::scripts::components {

class ProjectScript;

// One module of a scenario project: its name and its project, which the script objects parsed for it
// log under.
class ModuleScript {
public:
    std::string name;
    // The project that holds the module; null until the module joins one.
    ProjectScript* projectRef = nullptr;
};

} // namespace quorvent::standard::scripts::components
