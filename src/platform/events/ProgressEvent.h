#pragma once

namespace platform::events {

// How far a transfer has come, in bytes; `bytesTotal` is 0 while the size is unknown.
struct ProgressEvent {
    double bytesLoaded = 0;
    double bytesTotal = 0;
};

} // namespace platform::events
