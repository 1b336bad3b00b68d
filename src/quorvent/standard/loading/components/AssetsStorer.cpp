#include "quorvent/standard/loading/components/AssetsStorer.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/assets/loader/ILoader.h"
#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/assets/storage/loader/IStorageLoader.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::standard::loading::components {

using assets::AssetValue;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

AssetsStorer::AssetsStorer(std::vector<std::string> items, std::optional<std::string> baseUrl, bool useCache,
                           std::optional<assets::AssetsType> assetType)
    : AssetsLoader(std::move(items), nullptr, std::move(baseUrl), useCache, assetType) {}

void AssetsStorer::load(const std::string& item) {
    std::string refusal;
    if (!m_storageProtocol) {
        onError(
            formatText("StorageProtocol not setted, AssetsStorer won't work, skipping loading of {}.", inQuotes(item)));
    } else if (!m_storageProtocol->accepts(item, refusal)) {
        onError(formatText("The storage refuses {}: {}", inQuotes(item), refusal));
    } else if (m_storageProtocol->isStored(item)) {
        Monitoring::log(Criticality::info, formatText("asset {} is already stored, skipping.", inQuotes(item)),
                        "storage");
        onCompleted(nullptr);
    } else {
        reinitLoader();
        m_loader = takeLoader(item);
        m_loader->error.add(this, &AssetsStorer::onError);
        m_loader->progress.add(this, &AssetsStorer::onItemProgress);
        m_loader->completed.add(this, &AssetsStorer::storeData);
        m_loader->load(address(item), m_useCache);
    }
}

void AssetsStorer::storeData(const AssetValue& data) {
    const std::string item = *actualItem;
    reinitStorageLoader();
    m_storageLoader = takeStorageLoader(item);
    m_storageLoader->storeCompleted.add(this, &AssetsStorer::onCompleted);
    m_storageLoader->error.add(this, &AssetsStorer::onError);
    m_storageLoader->storeData(*m_storageProtocol, item, data, false);
}

void AssetsStorer::onError(const std::string& reason) {
    const std::string item = *actualItem;
    Monitoring::log(Criticality::error, formatText("loading for {} failed, reason : {}", item, reason), "storage");
    itemFinished.dispatch(item, false);
}

void AssetsStorer::onCompleted(const AssetValue&) {
    const std::string item = *actualItem;
    itemFinished.dispatch(item, true);
}

} // namespace quorvent::standard::loading::components
