#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::gui::stats {
class StatSampleUI;
class StatsContainer;
} // namespace quorvent::gui::stats
