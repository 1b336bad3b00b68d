#pragma once

#include "quorvent/assets/AssetValue.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::assets {

// Named assets of one kind. Names are compared exactly; a name stored with none is present.
class AssetsLibrary {
public:
    AssetsLibrary() = default;

    void reset();
    // One line per name: the name and a line feed.
    std::string getAssetsToString() const;
    std::vector<std::string> getAllRegisterAssets() const;
    // None when the name is absent.
    AssetValue get(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Without erase, a name already present keeps its value and a warning is logged.
    void add(std::string name, AssetValue data, bool erase = true);

private:
    std::map<std::string, AssetValue, std::less<>> m_library;
};

} // namespace quorvent::assets
