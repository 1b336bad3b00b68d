#pragma once

#include "quorvent/standard/loading/components/AssetsLoader.h"

namespace quorvent::standard::loading::components {

// Fills the device cache only: downloads each item that is not cached yet and stores it, never touching an
// asset store. Every failure is logged and ends its item as failed; the list goes on.
class AssetsStorer : public AssetsLoader {
public:
    AssetsStorer(std::vector<std::string> items, std::optional<std::string> baseUrl, bool useCache = true,
                 std::optional<assets::AssetsType> assetType = std::nullopt);

protected:
    void load(const std::string& item) override;
    void storeData(const assets::AssetValue& data);
    void onError(const std::string& reason);
    void onCompleted(const assets::AssetValue& data);
};

} // namespace quorvent::standard::loading::components
