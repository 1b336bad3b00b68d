#include "platform/web/PageScreencast.h"

#include "platform/Diagnostics.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/ecma/FormatText.h"
#include "platform/utils/Base64.h"
#include "platform/web/Browser.h"

#include <algorithm>
#include <cstdint>

namespace platform::web {

namespace {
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
    if (m_size) {
        ++m_requests;
        m_framesCount = false;
        browser.send("Page.stopScreencast", nlohmann::json::object(), sessionId);
    }
    m_size = size;
    if (!size) {
        return;
    }
    // PNG: the page's colours as it drew them, which the stage's pictures are checked by.
    browser.send("Page.startScreencast",
                 {{"format", "png"}, {"maxWidth", size->first}, {"maxHeight", size->second}, {"everyNthFrame", 1}},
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
                     }
                 });
}

void PageScreencast::onFrame(Browser& browser, const std::string& sessionId, const nlohmann::json& params) {
    if (const auto frame = DevToolsMessage::integerOf(params, "sessionId")) {
        browser.send("Page.screencastFrameAck", {{"sessionId", *frame}}, sessionId);
    }
    if (m_framesCount) {
        m_frame = DevToolsMessage::textOf(params, "data");
    }
}

std::shared_ptr<const display::BitmapData> PageScreencast::picture() {
    if (!m_frame.empty()) {
        const std::string frame = std::move(m_frame);
        m_frame.clear();
        std::string error = "not Base64";
        const auto png = utils::Base64::decode(frame);
        if (auto decoded = png ? display::PngCodec::decode(*png, error) : nullptr) {
            m_picture = opaque(std::move(decoded));
        } else {
            Diagnostics::write("warning", ecma::formatText("a picture of a page could not be read: {}", error),
                               "webview");
        }
    }
    return m_picture;
}

void PageScreencast::clear() {
    m_frame.clear();
    m_picture.reset();
}

} // namespace platform::web
