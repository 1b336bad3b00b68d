#pragma once

#include "quorvent/iso/composition/utils/CompositionType.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvent::iso::model {

// The kind of a model: a single image (fix), a frame model (simple), or elements composed in one of the
// composition types. Values compare by index and composition type, so any composed(map) equals any other.
class ModelType {
public:
    static const ModelType fix;
    static const ModelType simple;

    static ModelType composed(const composition::utils::CompositionType& compositionType);

    [[nodiscard]] std::int32_t index() const { return m_index; }
    [[nodiscard]] std::string_view tag() const { return m_tag; }
    // Only composed values have one.
    [[nodiscard]] const std::optional<composition::utils::CompositionType>& compositionType() const {
        return m_compositionType;
    }
    [[nodiscard]] bool isComposed() const { return m_compositionType.has_value(); }
    // The tag, followed by the composition type in brackets for a composed value: "composed(map)".
    [[nodiscard]] std::string toString() const;

    friend bool operator==(const ModelType& a, const ModelType& b) { return a.order() == b.order(); }
    friend std::strong_ordering operator<=>(const ModelType& a, const ModelType& b) { return a.order() <=> b.order(); }

private:
    // Constant, so that the statics are ready before any other static uses them.
    constexpr ModelType(std::int32_t index, std::string_view tag,
                        std::optional<composition::utils::CompositionType> compositionType)
        : m_index(index), m_tag(tag), m_compositionType(compositionType) {}

    // The index, then the composition type's index (-1 for none).
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> order() const;

    std::int32_t m_index;
    std::string_view m_tag;
    std::optional<composition::utils::CompositionType> m_compositionType;
};

} // namespace quorvent::iso::model
