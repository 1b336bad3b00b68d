#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::scripts::log {
class IScriptLoggable;
class SeNodeLogData;
} // namespace quorvent::scripts::log
