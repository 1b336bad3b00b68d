#pragma once

#include "quorvent/assets/AssetValue.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/loader/Fwd.h"
#include "quorvent/assets/storage/Fwd.h"
#include "quorvent/assets/storage/loader/Fwd.h"
#include "quorvent/standard/loading/utils/SequentialOperation.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::loading::components {

// Fetches a list of items (relative paths) one after another, each from the device cache when it is there and
// its file in the application folder has not changed since it was kept, else from the base address followed by
// the item, and puts each into the asset store under the item. With
// the cache flag on and a cache set, fresh downloads are stored in the cache. Every item ends, as loaded or
// as failed (its reason in the store's failure table), and the list goes on.
class AssetsLoader : public utils::SequentialOperation_String {
public:
    // A null asset store receives nothing; a forced asset type replaces the type of each item's extension.
    AssetsLoader(std::vector<std::string> items, assets::Assets* assets, std::optional<std::string> baseUrl,
                 bool useCache = true, std::optional<assets::AssetsType> assetType = std::nullopt);

    // Also stops listening to the item under way.
    void stop() override;
    void setStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol);
    // Whether the list holds exactly this item.
    bool hasAsset(std::string_view item) const;

protected:
    // The item operation: starts fetching one item.
    virtual void load(const std::string& item);
    // The downloader's completion: stores a fresh download in the cache when required, then ends the item.
    virtual void tryStoreData(const assets::AssetValue& data);
    // Stop listening to the storage loader or downloader of the last item and drop it.
    void reinitStorageLoader();
    void reinitLoader();
    void onItemProgress(const double& fraction);
    void onItemError(const std::string& message);
    void onItemCompleted(const assets::AssetValue& data);
    void addItem(assets::AssetsType type, const std::string& item, const assets::AssetValue& data);

    // The base address followed by the item.
    std::string address(const std::string& item) const;
    assets::AssetsType typeOf(const std::string& item) const;
    bool usesCache() const;
    std::shared_ptr<assets::loader::ILoader> takeLoader(const std::string& item);
    std::shared_ptr<assets::storage::loader::IStorageLoader> takeStorageLoader(const std::string& item);

    bool m_useCache;
    std::shared_ptr<assets::storage::IStorageProtocol> m_storageProtocol;
    std::shared_ptr<assets::storage::loader::IStorageLoader> m_storageLoader;
    std::shared_ptr<assets::loader::ILoader> m_loader;
    std::optional<std::string> m_baseUrl;
    assets::Assets* m_assets;
    std::optional<assets::AssetsType> m_assetType;

private:
    // Whether the item goes through the device cache: read from it when there, stored in it when not.
    bool cacheable(const std::string& item) const;
    // A name the storage refuses only for its backslashes is downloaded without the cache (logged).
    bool downloadsAroundTheStorage(const std::string& item) const;
    // Whether the cached copy of the item is that of its file as it is now; a stale copy is deleted.
    bool keptCopyIsCurrent(const std::string& item);
    void readFromCache(const std::string& item);
    void download(const std::string& item);
    void onCacheReadError(const std::string& message);
    // Notes the mark of the file the stored copy was made from, then ends the item.
    void onStored(const assets::AssetValue& data);
    void onStoreError(const std::string& message);

    // The download being stored, handed on when the store fails.
    assets::AssetValue m_downloaded;
    // The mark of the file being downloaded, none for a web address's.
    std::optional<std::string> m_sourceMark;
};

} // namespace quorvent::standard::loading::components
