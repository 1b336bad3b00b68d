/*
 * Fetches sound bytes with m_loader, or takes them from memory, and sends both through decode,
 * which raises completed or error. Decoding runs inside the call, so after a download the outcome
 * is raised from within the complete event.
 */
#include "quorvent/assets/loader/SoundLoader.h"

#include "platform/events/IOErrorEvent.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/loader/LoadRequest.h"

#include <utility>

namespace quorvent::assets::loader {

using platform::utils::ByteArray;

void SoundLoader::loadFromBytes(std::shared_ptr<ByteArray> bytes) {
    // Drops a running download, so that its sound cannot arrive after the one built from these
    // bytes.
    m_loader.reset();
    decode(std::move(bytes));
}

void SoundLoader::load(const std::string& url, bool cache) {
    // Replacing the loader also ends an earlier download; its listeners go with it, so only the
    // newest address reports.
    m_loader = std::make_unique<platform::net::URLLoader>();
    m_loader->dataFormat = platform::net::URLLoaderDataFormat::binary;
    m_loader->maxBytes = maxBytes;
    auto& listeners = m_loader->listeners;
    listeners.progress = [this](const platform::events::ProgressEvent& event) {
        progress.dispatch(LoadRequest::fraction(event));
    };
    listeners.complete = [this] { decode(std::make_shared<ByteArray>(m_loader->bytes())); };
    listeners.ioError = [this](const platform::events::IOErrorEvent& event) {
        error.dispatch(LoadRequest::describe(event));
    };
    listeners.securityError = [this](const platform::events::SecurityErrorEvent& event) {
        error.dispatch(LoadRequest::describe(event));
    };
    m_loader->load(LoadRequest::make(url, cache));
}

void SoundLoader::decode(std::shared_ptr<ByteArray> bytes) {
    // Filled by the decoder and read only when no sound comes back.
    std::string reason;
    auto sound = SoundData::decode(std::move(bytes), reason);
    if (!sound) {
        // A decoding failure is given an identifier and worded by LoadRequest, so listeners get
        // the same form as for a failed download.
        error.dispatch(
            LoadRequest::describe(platform::events::IOErrorEvent::decodeFailed, "cannot decode the sound: " + reason));
        return;
    }
    completed.dispatch(AssetValue(std::move(sound)));
}

} // namespace quorvent::assets::loader
