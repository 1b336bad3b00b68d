#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::events {
class ErrorEvent;
class Event;
class EventDispatcher;
class GeolocationEvent;
class InvokeEvent;
class KeyboardEvent;
class LocationChangeEvent;
class MouseEvent;
class PermissionEvent;
class StatusEvent;
} // namespace platform::events
