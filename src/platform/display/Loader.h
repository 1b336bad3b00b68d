#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/utils/ByteArray.h"

#include <functional>
#include <memory>

namespace platform::display {

// Turns the bytes of a PNG, JPEG or GIF file into a bitmap. The decoding happens in the gap between frames,
// never inside loadBytes(); then exactly one of complete (content() holds the image) or ioError
// (errorID decodeFailed) is delivered. A listener may destroy its loader.
class Loader {
public:
    struct Listeners {
        std::function<void()> complete;
        std::function<void(const events::IOErrorEvent&)> ioError;
    };

    explicit Loader(MainLoop& loop = MainLoop::instance());

    Listeners listeners;

    // Drops the decoding under way, then starts this one.
    void loadBytes(std::shared_ptr<const utils::ByteArray> bytes);
    // Drops the decoding under way: none of its events is delivered any more.
    void close();

    // The image of the last completed decoding.
    const std::shared_ptr<BitmapData>& content() const;

private:
    void decode(const utils::ByteArray& bytes);

    GuardedPoster m_poster;
    std::shared_ptr<BitmapData> m_content;
};

} // namespace platform::display
