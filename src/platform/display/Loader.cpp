/*
 * Hands image bytes to a posted task that decodes them later and reports to a listener. Each
 * loadBytes() cancels the earlier task before posting its own, and m_content is replaced only when
 * decoding succeeds.
 */
#include "platform/display/Loader.h"

#include "platform/display/BitmapData.h"
#include "platform/imaging/ImageDecoder.h"

#include <string>
#include <utility>

namespace platform::display {

Loader::Loader(MainLoop& loop) : m_poster(loop) {}

void Loader::loadBytes(std::shared_ptr<const utils::ByteArray> bytes) {
    close();
    if (!bytes) {
        // Null becomes an empty array, so that decode has an object to read and the result still
        // arrives through a listener.
        bytes = std::make_shared<const utils::ByteArray>();
    }
    m_poster.post([this, bytes = std::move(bytes)] { decode(*bytes); });
}

void Loader::close() {
    m_poster.cancel();
}

const std::shared_ptr<BitmapData>& Loader::content() const {
    return m_content;
}

void Loader::decode(const utils::ByteArray& bytes) {
    std::string error;
    auto image = imaging::ImageDecoder::decode(bytes, error);
    if (!image) {
        // A copy, so that the listener may destroy this loader.
        if (auto listener = listeners.ioError) {
            listener(events::IOErrorEvent{events::IOErrorEvent::decodeFailed, "cannot decode the image: " + error});
        }
        return;
    }
    // Stored before the listener runs, so that content() is ready inside it. No member may be
    // touched after that call.
    m_content = std::move(image);
    if (auto listener = listeners.complete) {
        listener();
    }
}

} // namespace platform::display
