#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::scripts {
class Component;
class ScriptEnums;
class ScriptLogController;
class ScriptValue;
class ScriptsGlobalVars;
} // namespace quorvent::scripts
