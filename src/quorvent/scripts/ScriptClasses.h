#pragma once

#include "quorvent/tools/factory/ClassRegistry.h"

namespace quorvent::scripts {

// The script classes of the engine that scenario files name: registered under their dotted names,
// actions as `actions::Action` and value functions as `Component`. Called once at start-up (and by
// tests); registering again changes nothing.
class ScriptClasses {
public:
    ScriptClasses() = delete;

    static void registerAll(tools::factory::ClassRegistry& registry);
};

} // namespace quorvent::scripts
