#include "platform/web/PageScreencast.h"

#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/ecma/FormatText.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/utils/Base64.h"
#include "platform/web/Browser.h"
#include "platform/web/PageSizing.h"

#include <algorithm>
#include <cstdint>

namespace platform::web {

namespace {
// Good enough that text and edges of a moving page look as drawn; a still page's exact picture follows.
constexpr int jpegQuality = 90;

// An opaque copy of a picture without a translucent pixel, which the stage's picture then takes as it is, and
// which hides what lies below it.
std::shared_ptr<const display::BitmapData> opaque(std::shared_ptr<display::BitmapData> picture) {
    const auto pixels = picture->pixels();
    if (!std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel >= 0xFF000000u; })) {
        return picture;
    }
    auto copy = display::BitmapData::create(picture->width(), picture->height(), false);
    if (!copy) {
        return picture;
    }
    std::copy(pixels.begin(), pixels.end(), copy->pixels().begin());
    return copy;
}
} // namespace

void PageScreencast::cast(Browser& browser, const std::string& sessionId, std::optional<Size> size, Refused refused) {
    if (size == m_size) {
        return;
    }
    m_settling.reset();
    m_lastFrame.clear();
    if (m_size) {
        ++m_requests;
        m_framesCount = false;
        browser.send("Page.stopScreencast", nlohmann::json::object(), sessionId);
    }
    m_size = size;
    if (!size) {
        return;
    }
    // A clock that jumps runs frames faster than a page can stay still long enough for its exact picture: such
    // runs (scripted plays, tests) are cast in exact frames throughout.
    m_castsPng = !Clock::current().realMsUntil(0).has_value();
    browser.send("Page.startScreencast",
                 {{"format", m_castsPng ? "png" : "jpeg"},
                  {"quality", jpegQuality},
                  {"maxWidth", size->first},
                  {"maxHeight", size->second},
                  {"everyNthFrame", 1}},
                 sessionId, this,
                 [this, request = ++m_requests, refused = std::move(refused)](const DevToolsMessage& answer) {
                     if (request != m_requests) {
                         return;
                     }
                     if (answer.error) {
                         m_size.reset();
                         refused(*answer.error);
                     } else {
                         m_framesCount = true;
                         // Its first frame may have come before this answer and been dropped, and a still page
                         // sends no other: its exact picture is asked for all the same.
                         m_settling = std::chrono::steady_clock::now();
                     }
                 });
}

void PageScreencast::onFrame(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    if (const auto frame = DevToolsMessage::integerOf(params, "sessionId")) {
        browser.send("Page.screencastFrameAck", {{"sessionId", *frame}}, sessionId);
    }
    if (!m_framesCount) {
        return;
    }
    // The browser casts a frame again when it is asked for the exact picture: the same frame is no change.
    std::string frame = DevToolsMessage::textOf(params, "data");
    if (frame == m_lastFrame) {
        return;
    }
    m_lastFrame = frame;
    m_frame = std::move(frame);
    m_frameIsPng = m_castsPng;
    ++m_frames;
    if (!m_castsPng) {
        m_settling = std::chrono::steady_clock::now();
    }
}

std::shared_ptr<const display::BitmapData> PageScreencast::picture(Browser& browser, const std::string& sessionId,
                                                                   PageSizing& sizing) {
    if (m_settling && std::chrono::steady_clock::now() - *m_settling >= settleTime) {
        askExact(browser, sessionId, sizing);
    }
    if (!m_frame.empty()) {
        const std::string frame = std::move(m_frame);
        m_frame.clear();
        std::string error = "not Base64";
        const auto bytes = utils::Base64::decode(frame);
        auto decoded = !bytes         ? nullptr
                       : m_frameIsPng ? display::PngCodec::decode(*bytes, error)
                                      : imaging::JpegCodec::decode(*bytes, error);
        if (decoded) {
            m_picture = decoded->transparent() ? opaque(std::move(decoded)) : std::move(decoded);
        } else {
            Diagnostics::write("warning", ecma::formatText("a picture of a page could not be read: {}", error),
                               "webview");
        }
    }
    return m_picture;
}

// The page's picture as the browser draws it, of the screencast under way and of the frame that is newest now.
void PageScreencast::askExact(Browser& browser, const std::string& sessionId, PageSizing& sizing) {
    m_settling.reset();
    sizing.capture(browser, sessionId, this,
                   [this, request = m_requests, frame = m_frames](const DevToolsMessage& answer) {
                       if (!answer.error && request == m_requests && frame == m_frames && m_framesCount) {
                           m_frame = DevToolsMessage::textOf(answer.result, "data");
                           m_frameIsPng = true;
                       }
                   });
}

void PageScreencast::clear() {
    m_frame.clear();
    m_lastFrame.clear();
    m_settling.reset();
    m_picture.reset();
}

} // namespace platform::web
