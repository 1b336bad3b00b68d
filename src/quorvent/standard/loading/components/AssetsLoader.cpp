/*
 * Loads a list of items one after another, each from the device storage or by download, and puts
 * the results into the Assets collection. The sequential base calls load for an item, and every
 * path from there ends in onItemCompleted or onItemError, which raise itemFinished with success or
 * failure. A download passes through tryStoreData, which may write it to the storage before the
 * item completes. Trouble with the storage itself isn't fatal: a bad cached copy is downloaded
 * again, and a failed write still delivers the data.
 */
#include "quorvent/standard/loading/components/AssetsLoader.h"

#include "platform/MainLoop.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ExtensionTools.h"
#include "quorvent/assets/loader/ILoader.h"
#include "quorvent/assets/loader/LoaderProvider.h"
#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/assets/storage/SourceMark.h"
#include "quorvent/assets/storage/loader/IStorageLoader.h"
#include "quorvent/assets/storage/loader/StorageLoaderProvider.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::loading::components {

using assets::AssetsType;
using assets::AssetValue;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

AssetsLoader::AssetsLoader(std::vector<std::string> items, assets::Assets* assets, std::optional<std::string> baseUrl,
                           bool useCache, std::optional<AssetsType> assetType)
    : SequentialOperation(std::move(items), [this](const std::string& item) { load(item); }),
      m_useCache(useCache),
      m_baseUrl(std::move(baseUrl)),
      m_assets(assets),
      m_assetType(assetType) {}

void AssetsLoader::stop() {
    // The base stops first; dropping both loaders then removes their listeners, so a late result
    // of theirs no longer reaches this object.
    SequentialOperation::stop();
    reinitLoader();
    reinitStorageLoader();
}

void AssetsLoader::setStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol) {
    m_storageProtocol = std::move(protocol);
}

bool AssetsLoader::hasAsset(std::string_view item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

void AssetsLoader::load(const std::string& item) {
    std::string refusal;
    // Three ways out: a name the storage refuses fails the item, unless only its backslashes are
    // to blame; a current kept copy is read; everything else is downloaded. Without a cache the
    // first two tests are false and each item is downloaded.
    if (usesCache() && !m_storageProtocol->accepts(item, refusal) && !downloadsAroundTheStorage(item)) {
        onItemError(formatText("The storage refuses {}: {}", inQuotes(item), refusal));
    } else if (cacheable(item) && m_storageProtocol->isStored(item) && keptCopyIsCurrent(item)) {
        readFromCache(item);
    } else {
        download(item);
    }
}

bool AssetsLoader::downloadsAroundTheStorage(const std::string& item) const {
    std::string refusal;
    // The download turns backslashes into slashes; the storage takes none, and with slashes the name
    // could be another item's.
    if (item.find('\\') == std::string::npos ||
        !m_storageProtocol->accepts(tools::file::PathTools::replaceBackSlash(item), refusal)) {
        return false;
    }
    Monitoring::log(Criticality::warning,
                    formatText("{} holds a backslash: it is downloaded and not kept in the storage.", inQuotes(item)),
                    "loading");
    return true;
}

bool AssetsLoader::cacheable(const std::string& item) const {
    std::string refusal;
    // Items of no known type are downloaded as text, which the storage keeps only as bytes.
    return usesCache() && typeOf(item) != AssetsType::other && m_storageProtocol->accepts(item, refusal);
}

bool AssetsLoader::keptCopyIsCurrent(const std::string& item) {
    const auto mark = assets::storage::SourceMark::of(address(item));
    // A copy of a web address's file, or of a file no longer there, is all there is.
    if (!mark || m_storageProtocol->sourceMark(item) == mark) {
        return true;
    }
    Monitoring::log(Criticality::info,
                    formatText("{} changed since it was kept in the storage: it is read again.", inQuotes(item)),
                    "storage", "read");
    // Must go before the download: tryStoreData skips the write for an item that is still stored.
    m_storageProtocol->deletePath(item);
    return false;
}

void AssetsLoader::readFromCache(const std::string& item) {
    // Drops the storage loader of the item before, so its signals can't be taken for this item's.
    reinitStorageLoader();
    m_storageLoader = takeStorageLoader(item);
    m_storageLoader->error.add(this, &AssetsLoader::onCacheReadError);
    m_storageLoader->loadCompleted.add(this, &AssetsLoader::onItemCompleted);
    m_storageLoader->loadData(*m_storageProtocol, item);
}

void AssetsLoader::download(const std::string& item) {
    // Taken before the file is read: a change made while it is read shows on the next load.
    m_sourceMark = cacheable(item) ? assets::storage::SourceMark::of(address(item)) : std::nullopt;
    reinitLoader();
    m_loader = takeLoader(item);
    m_loader->error.add(this, &AssetsLoader::onItemError);
    m_loader->progress.add(this, &AssetsLoader::onItemProgress);
    // Completion leads to the storage step first, and the item only ends once that step has
    // succeeded, failed or been skipped.
    m_loader->completed.add(this, &AssetsLoader::tryStoreData);
    m_loader->load(address(item), m_useCache);
}

void AssetsLoader::tryStoreData(const AssetValue& data) {
    // A copy, so the name stays the same through the calls below even if actualItem changes.
    const std::string item = *actualItem;
    if (!cacheable(item) || m_storageProtocol->isStored(item)) {
        onItemCompleted(data);
        return;
    }
    reinitStorageLoader();
    m_storageLoader = takeStorageLoader(item);
    // Kept because a store error brings only a message; onStoreError delivers this value instead.
    m_downloaded = data;
    m_storageLoader->storeCompleted.add(this, &AssetsLoader::onStored);
    m_storageLoader->error.add(this, &AssetsLoader::onStoreError);
    m_storageLoader->storeData(*m_storageProtocol, item, data, false);
}

void AssetsLoader::onCacheReadError(const std::string& message) {
    const std::string item = *actualItem;
    Monitoring::log(Criticality::warning,
                    formatText("{}; the cached copy is deleted and {} downloaded again.", message, inQuotes(item)),
                    "storage", "read");
    reinitStorageLoader();
    // Without this deletion the item would still count as stored, and the fresh download wouldn't
    // replace the bad copy.
    m_storageProtocol->deletePath(item);
    download(item);
}

void AssetsLoader::onStored(const AssetValue& data) {
    // The mark is noted only after the write has succeeded, so a failed write leaves no mark for
    // keptCopyIsCurrent to compare.
    if (m_sourceMark) {
        m_storageProtocol->noteSourceMark(*actualItem, *m_sourceMark);
    }
    onItemCompleted(data);
}

void AssetsLoader::onStoreError(const std::string& message) {
    Monitoring::log(
        Criticality::error,
        formatText("Can't keep {} in the storage: {}; the download is used.", inQuotes(*actualItem), message),
        "storage", "write");
    // Moved into a temporary, because onItemCompleted empties m_downloaded before it uses its
    // argument; passing the member itself would hand on an empty value.
    onItemCompleted(AssetValue(std::move(m_downloaded)));
}

void AssetsLoader::onItemProgress(const double& fraction) {
    m_itemProgress = fraction;
}

void AssetsLoader::onItemError(const std::string& message) {
    const std::string item = *actualItem;
    // Without an Assets collection the failure is told only through itemFinished.
    if (m_assets != nullptr) {
        m_assets->addFail(item, message);
    }
    itemFinished.dispatch(item, false);
}

void AssetsLoader::onItemCompleted(const AssetValue& data) {
    m_downloaded = nullptr;
    const std::string item = *actualItem;
    // The result is in the collection before itemFinished is raised, so listeners can find it
    // there.
    addItem(typeOf(item), item, data);
    Monitoring::log(Criticality::verbose,
                    formatText("{} finished loading.", inQuotes(platform::net::maskedAddress(item))), "loading");
    itemFinished.dispatch(item, true);
}

void AssetsLoader::addItem(AssetsType type, const std::string& item, const AssetValue& data) {
    if (m_assets != nullptr) {
        m_assets->add(item, data, type);
    }
}

std::string AssetsLoader::address(const std::string& item) const {
    // The base address is joined on only for reading the file; the storage and the collection know
    // the item by its bare name.
    return m_baseUrl.value_or("") + item;
}

AssetsType AssetsLoader::typeOf(const std::string& item) const {
    // A type given at construction holds for every item and overrides the extension. The two take
    // functions below follow the same rule, so the loaders and the type used for the collection
    // are chosen alike.
    return m_assetType.value_or(
        assets::ExtensionTools::self().getAssetType(tools::file::PathTools::getExtension(item)));
}

bool AssetsLoader::usesCache() const {
    return m_useCache && m_storageProtocol != nullptr;
}

std::shared_ptr<assets::loader::ILoader> AssetsLoader::takeLoader(const std::string& item) {
    return m_assetType ? assets::loader::LoaderProvider::getFromType(*m_assetType)
                       : assets::loader::LoaderProvider::get(item);
}

std::shared_ptr<assets::storage::loader::IStorageLoader> AssetsLoader::takeStorageLoader(const std::string& item) {
    return m_assetType ? assets::storage::loader::StorageLoaderProvider::getFromType(*m_assetType)
                       : assets::storage::loader::StorageLoaderProvider::get(item);
}

void AssetsLoader::reinitStorageLoader() {
    if (!m_storageLoader) {
        return;
    }
    // The storage loader is this loader's alone: every listener on it is one of ours.
    m_storageLoader->error.removeAll();
    m_storageLoader->loadCompleted.removeAll();
    m_storageLoader->storeCompleted.removeAll();
    // It may be the one raising the signal that brought us here.
    platform::MainLoop::instance().releaseLater(std::move(m_storageLoader));
}

void AssetsLoader::reinitLoader() {
    if (!m_loader) {
        return;
    }
    // The downloader is this loader's alone: every listener on it is one of ours.
    m_loader->error.removeAll();
    m_loader->progress.removeAll();
    m_loader->completed.removeAll();
    // It may be the one raising the signal that brought us here.
    platform::MainLoop::instance().releaseLater(std::move(m_loader));
}

} // namespace quorvent::standard::loading::components
