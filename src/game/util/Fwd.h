#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace util {
class ExternalConfiguration;
class GPS;
class PermissionManager;
class SkerrowinTracker;
} // namespace util
