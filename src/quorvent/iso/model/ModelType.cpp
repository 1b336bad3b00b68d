/*
 * Defines the two constant kinds and builds the composed one around a composition type; the
 * optional composition type decides both the text and the second half of the key that equality and
 * ordering share.
 */
#include "quorvent/iso/model/ModelType.h"

namespace quorvent::iso::model {

constinit const ModelType ModelType::fix(0, "fix", std::nullopt);
constinit const ModelType ModelType::simple(1, "simple", std::nullopt);

ModelType ModelType::composed(const composition::utils::CompositionType& compositionType) {
    return ModelType(2, "composed", compositionType);
}

std::string ModelType::toString() const {
    std::string text(m_tag);
    if (m_compositionType) {
        text += "(" + m_compositionType->toString() + ")";
    }
    return text;
}

std::pair<std::int32_t, std::int32_t> ModelType::order() const {
    return {m_index, m_compositionType ? m_compositionType->index() : -1};
}

} // namespace quorvent::iso::model
