/*
 * Stores one shared point, created by the first setValue and changed in place by later ones. A
 * parameter's text is split and parsed by setParameter, which hands the pair to setValue;
 * evaluation gives out the stored pointer itself.
 */
#include "quorvent/scripts/functionPoint/PointValue.h"

#include "platform/ecma/NumberParse.h"

#include <stdexcept>
#include <string_view>

namespace quorvent::scripts::functionPoint {

void PointValue::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    const std::string* text = value.asText();
    if (text == nullptr) {
        throw std::invalid_argument("Class cast error");
    }
    const std::size_t cut = text->find(';');
    // Exactly one semicolon is accepted: "3;4" gives (3, 4), while "3" and "3;4;5" are reported.
    if (cut == std::string::npos || text->find(';', cut + 1) != std::string::npos) {
        parametersError(index, value);
        return;
    }
    const std::string_view whole(*text);
    // Going through the virtual setValue means that a subclass overriding it also receives the
    // points set from text.
    setValue(tools::math::Point(platform::ecma::parseFloat(whole.substr(0, cut)),
                                platform::ecma::parseFloat(whole.substr(cut + 1))));
}

void PointValue::setValue(const tools::math::Point& point) {
    if (m_point) {
        m_point->copy(point);
    } else {
        m_point = std::make_shared<tools::math::Point>(point);
    }
}

ScriptValue PointValue::specificGetValue() const {
    return m_point;
}

void PointValue::addNodeData(NodeData& data) const {
    PointFunction::addNodeData(data);
    putField(data, "m_point", m_point);
}

} // namespace quorvent::scripts::functionPoint
