#pragma once

#include "quorvent/tools/factory/ClassRegistry.h"

// The script classes scenario files may name: the engine's and the game's, each under its dotted name with
// its family (`quorvent::scripts::actions::Action` or `quorvent::scripts::Component`). Call it once before
// any scenario is parsed; registering again changes nothing. A new game action or value is added here.
class GameScriptClasses {
public:
    GameScriptClasses() = delete;

    static void registerAll(quorvent::tools::factory::ClassRegistry& registry);
};
