#pragma once

namespace testsupport {

// The clock a whole play of the real program keeps to. The real one, as a player plays: the end's flush has its
// seconds, and a page shown has drawn on the stage before the picture taken a second after it loaded. A sanitized
// program draws its frames too slowly to keep to the script's times on a busy machine: it plays on the virtual
// clock, on which the game's steps keep to the script and its few frames a second still leave the end's flush, and
// the pages' pictures, time enough.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* playClock = "virtual";
constexpr const char* playFrames = "300000";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr const char* playClock = "virtual";
constexpr const char* playFrames = "300000";
#else
constexpr const char* playClock = "real";
constexpr const char* playFrames = "10800";
#endif
#else
constexpr const char* playClock = "real";
constexpr const char* playFrames = "10800";
#endif

} // namespace testsupport
