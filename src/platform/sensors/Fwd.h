#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::sensors {
class Geolocation;
class LocationSource;
} // namespace platform::sensors
