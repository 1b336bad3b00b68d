#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::desktop {
class NativeApplication;
class RelaunchListener;
} // namespace platform::desktop
