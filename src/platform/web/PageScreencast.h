#pragma once

#include "platform/display/Fwd.h"
#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {

// The pictures of a page shown on the stage: the browser's screencast of it, which sends a frame whenever the
// page's drawing changes and nothing while it stays as it is. Each frame is acknowledged at once, so that the
// next can come; only the newest is decoded, and only once it is asked for.
class PageScreencast {
public:
    // Whole pixels, width and height.
    using Size = std::pair<long, long>;

    // Why the browser did not start a screencast.
    using Refused = std::function<void(const std::string& error)>;

    // Starts the screencast of the page at `size`, or stops it with none; another size starts it again. A start
    // the browser refuses, unless a later call overtook it, is told to `refused` and leaves no size, so that
    // the next call with one starts again. The browser must forget the answers it awaits for this object when
    // its page closes.
    void cast(Browser& browser, const std::string& sessionId, std::optional<Size> size, Refused refused);
    // A frame of the browser's (`Page.screencastFrame`): kept when it belongs to the screencast under way.
    void onFrame(Browser& browser, const std::string& sessionId, const nlohmann::json& params);
    // The newest frame, opaque as the browser draws its pages; null before the first one and after clear().
    std::shared_ptr<const display::BitmapData> picture();
    // Nothing is shown until the next frame.
    void clear();

private:
    std::optional<Size> m_size;
    // Starts and stops sent, so that the answer to an earlier start finds itself overtaken.
    std::uint64_t m_requests = 0;
    // The start under way has been answered: the frames that follow are of it.
    bool m_framesCount = false;
    // The newest frame as it came (Base64 PNG), until it is decoded.
    std::string m_frame;
    std::shared_ptr<const display::BitmapData> m_picture;
};

} // namespace platform::web
