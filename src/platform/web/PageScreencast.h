#pragma once

#include "platform/display/Fwd.h"
#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {

// The pictures of a page shown on the stage: the browser's screencast of it, which sends a frame whenever the
// page's drawing changes and nothing while it stays as it is. The frames are JPEG, which the browser makes
// several times faster than PNG, so that an animation reaches the stage at the rate the page draws it; once the
// page has stayed the same for a moment, its exact picture (PNG) replaces the last frame, so that a still page
// shows the colours it drew. Each frame is acknowledged at once, so that the next can come; only the newest is
// decoded, and only once it is asked for.
class PageScreencast {
public:
    // Whole pixels, width and height.
    using Size = std::pair<long, long>;

    // Why the browser did not start a screencast.
    using Refused = std::function<void(const std::string& error)>;

    // How long the newest frame stays the page's picture before its exact picture is asked for.
    static constexpr std::chrono::milliseconds settleTime{100};

    // Starts the screencast of the page at `size`, or stops it with none; another size starts it again. A start
    // the browser refuses, unless a later call overtook it, is told to `refused` and leaves no size, so that
    // the next call with one starts again. The browser must forget the answers it awaits for this object when
    // its page closes.
    void cast(Browser& browser, const std::string& sessionId, std::optional<Size> size, Refused refused);
    // A frame of the browser's (`Page.screencastFrame`): kept when it belongs to the screencast under way.
    void onFrame(Browser& browser, const std::string& sessionId, const nlohmann::json& params);
    // The newest picture, opaque as the browser draws its pages; null before the first one and after clear().
    // Asks for the exact picture of a page that has stayed the same since settleTime, through `sizing`.
    std::shared_ptr<const display::BitmapData> picture(Browser& browser, const std::string& sessionId,
                                                       PageSizing& sizing);
    // Nothing is shown until the next frame.
    void clear();

private:
    void askExact(Browser& browser, const std::string& sessionId, PageSizing& sizing);

    std::optional<Size> m_size;
    // Starts and stops sent, so that the answer to an earlier start finds itself overtaken.
    std::uint64_t m_requests = 0;
    // The start under way has been answered: the frames that follow are of it.
    bool m_framesCount = false;
    // Frames kept, so that an exact picture asked before a newer frame came is dropped.
    std::uint64_t m_frames = 0;
    // When the newest frame came or the start under way was answered, while the exact picture has not been asked
    // for since.
    std::optional<std::chrono::steady_clock::time_point> m_settling;
    // The newest picture as it came (Base64), until it is decoded.
    std::string m_frame;
    bool m_frameIsPng = false;
    // The screencast under way sends PNG frames rather than JPEG.
    bool m_castsPng = false;
    // The newest frame of the screencast as it came.
    std::string m_lastFrame;
    std::shared_ptr<const display::BitmapData> m_picture;
};

} // namespace platform::web
