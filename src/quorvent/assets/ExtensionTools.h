#pragma once

#include "quorvent/assets/AssetsType.h"
#include "quorvent/tools/container/EnumTypeMapping.h"
#include "quorvent/tools/container/ValueType.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::assets {

// The table from file extension to asset type, and from asset type to the class of its values.
// Everything reaches it through self(); tests may build their own.
class ExtensionTools {
public:
    static ExtensionTools& self();

    ExtensionTools();

    // The first type, in index order, whose list holds the extension exactly; other for "" and for an
    // extension no list holds.
    AssetsType getAssetType(std::string_view extension) const;
    // By the path's extension, lower-cased.
    AssetsType getFileType(std::string_view path) const;
    std::optional<tools::container::ValueType> getClass(AssetsType type) const;
    std::string getClassName(AssetsType type) const;
    template <class V>
    bool checkClass(AssetsType type, const V& value) const {
        return m_typeMapping.check(type, value);
    }
    std::optional<tools::container::ValueType> getExtensionClass(std::string_view extension) const;
    std::optional<tools::container::ValueType> getFileClass(std::string_view path) const;
    // The type's own list, so later additions show in it.
    const std::vector<std::string>& getExtensions(AssetsType type) const;
    // Appends the extension to the type's list unless some type already has it (logged as an error).
    void addExtension(AssetsType type, std::string extension);

private:
    void initTypeMapping();
    void initExtensionMapping();

    tools::container::EnumTypeMapping<AssetsType> m_typeMapping;
    std::map<AssetsType, std::vector<std::string>> m_extensionMapping;
};

} // namespace quorvent::assets
