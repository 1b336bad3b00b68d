#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::app {
class ScriptedInput;
class Window;
} // namespace platform::app
