/*
 * Turns the events of a platform URLLoader into the progress, completed and error signals. load
 * configures a new loader, attaches the listeners and then starts the request. A finished transfer
 * goes through the virtual onCompletedEvent, so a subclass can turn the bytes into something else
 * and still use the same transfer code.
 */
#include "quorvent/assets/loader/UrlFileLoader.h"

#include "quorvent/assets/loader/LoadRequest.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::assets::loader {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::net::URLLoaderDataFormat;

UrlFileLoader::UrlFileLoader(URLLoaderDataFormat dataFormat, std::uint64_t maxBytes)
    : m_dataFormat(dataFormat), m_maxBytes(maxBytes) {}

void UrlFileLoader::loadFromBytes(std::shared_ptr<platform::utils::ByteArray>) {
    Monitoring::log(Criticality::error, "Can't load bytes with URLLoader", "assets");
}

void UrlFileLoader::load(const std::string& url, bool cache) {
    // A new platform loader per transfer: the events of an earlier one can no longer arrive.
    m_loader = std::make_unique<platform::net::URLLoader>();
    m_loader->dataFormat = m_dataFormat;
    m_loader->maxBytes = m_maxBytes;
    auto& listeners = m_loader->listeners;
    // The listeners are all in place before the request starts, so an event raised from within
    // load itself still finds its handler.
    listeners.progress = [this](const platform::events::ProgressEvent& event) {
        progress.dispatch(LoadRequest::fraction(event));
    };
    listeners.complete = [this] { onCompletedEvent(*m_loader); };
    listeners.ioError = [this](const platform::events::IOErrorEvent& event) {
        error.dispatch("IOError - " + LoadRequest::describe(event));
    };
    listeners.securityError = [this](const platform::events::SecurityErrorEvent& event) {
        error.dispatch("SecurityError - " + LoadRequest::describe(event));
    };
    m_loader->load(LoadRequest::make(url, cache));
}

void UrlFileLoader::onCompletedEvent(const platform::net::URLLoader& loader) {
    // Receivers must expect the type that the constructor's format implies: a std::string for
    // text, a shared ByteArray for any other format.
    if (m_dataFormat == URLLoaderDataFormat::text) {
        completed.dispatch(AssetValue(loader.text()));
    } else {
        completed.dispatch(AssetValue(std::make_shared<platform::utils::ByteArray>(loader.bytes())));
    }
}

} // namespace quorvent::assets::loader
