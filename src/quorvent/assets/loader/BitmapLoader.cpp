/*
 * Gets an image in two stages: m_download fetches the bytes and its complete event passes them to
 * decode, where m_loader turns them into the asset. loadFromBytes enters at the second stage.
 * Errors of both stages leave through the same error signal, while progress covers the download
 * only.
 */
#include "quorvent/assets/loader/BitmapLoader.h"

#include "quorvent/assets/loader/LoadRequest.h"

#include <utility>

namespace quorvent::assets::loader {

using platform::utils::ByteArray;

void BitmapLoader::loadFromBytes(std::shared_ptr<ByteArray> bytes) {
    // Drops a download still running, whose complete event would otherwise start a second decoding
    // and replace this one.
    m_download.reset();
    decode(std::move(bytes));
}

void BitmapLoader::load(const std::string& url, bool cache) {
    // Drops an earlier decoding, so that its image is not reported as the result of the new
    // address.
    m_loader.reset();
    m_download = std::make_unique<platform::net::URLLoader>();
    m_download->dataFormat = platform::net::URLLoaderDataFormat::binary;
    m_download->maxBytes = maxBytes;
    // The listeners capture this; that holds because this object owns m_download and destroys it
    // with itself. They are set before load so that no event is missed.
    auto& listeners = m_download->listeners;
    listeners.progress = [this](const platform::events::ProgressEvent& event) {
        progress.dispatch(LoadRequest::fraction(event));
    };
    listeners.complete = [this] { decode(std::make_shared<const ByteArray>(m_download->bytes())); };
    listeners.ioError = [this](const platform::events::IOErrorEvent& event) {
        error.dispatch(LoadRequest::describe(event));
    };
    listeners.securityError = [this](const platform::events::SecurityErrorEvent& event) {
        error.dispatch(LoadRequest::describe(event));
    };
    m_download->load(LoadRequest::make(url, cache));
}

void BitmapLoader::decode(std::shared_ptr<const ByteArray> bytes) {
    // A new platform loader per decoding: the events of an earlier one can no longer arrive.
    m_loader = std::make_unique<platform::display::Loader>();
    m_loader->listeners.complete = [this] { completed.dispatch(AssetValue(m_loader->content())); };
    m_loader->listeners.ioError = [this](const platform::events::IOErrorEvent& event) {
        error.dispatch(LoadRequest::describe(event));
    };
    m_loader->loadBytes(std::move(bytes));
}

} // namespace quorvent::assets::loader
