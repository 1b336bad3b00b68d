#include "quorvent/assets/AssetValue.h"

#include "quorvent/tools/container/ClassKey.h"

#include <utility>

namespace quorvent::assets {

AssetValue::AssetValue(std::string text) : AssetValue(std::make_shared<std::string>(std::move(text))) {}

AssetValue::AssetValue(const char* text) : AssetValue(std::string(text)) {}

std::string AssetValue::toString() const {
    if (isNone()) {
        return "null";
    }
    if (const std::string* content = text()) {
        return *content;
    }
    // The key is that of a pointer to the class: drop the final '*'.
    std::string name = tools::container::ClassKey(*m_type).name();
    name.pop_back();
    return "[object " + name + "]";
}

} // namespace quorvent::assets
