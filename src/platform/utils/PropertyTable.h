#pragma once

#include "platform/utils/PropertyHolder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::utils {

// The readable public properties of one class: name to getter, written out once per class.
//     static const PropertyTable<Stage> table = PropertyTable<Stage>()
//         .add("frameRate", [](const Stage& s) { return PropertyValue(s.frameRate()); });
template <class T>
class PropertyTable {
public:
    using Getter = std::function<PropertyValue(const T&)>;

    PropertyTable add(std::string name, Getter getter) && {
        m_entries.emplace_back(std::move(name), std::move(getter));
        return std::move(*this);
    }

    // None when the class has no property of that name.
    [[nodiscard]] std::optional<PropertyValue> read(const T& object, std::string_view name) const {
        for (const auto& [entry, getter] : m_entries) {
            if (entry == name) {
                return getter(object);
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string, Getter>> m_entries;
};

} // namespace platform::utils
