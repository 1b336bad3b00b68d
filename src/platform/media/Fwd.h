#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::media {
class ShownPages;
class Sound;
class SoundChannel;
class StageWebView;
} // namespace platform::media
