#pragma once

#include "quorvent/scripts/functionPoint/PointFunction.h"
#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::functionPoint {

// A point variable, null until set. Once it exists the point object is never replaced: a point read
// earlier sees every later change.
class PointValue : public PointFunction {
public:
    // Index 0: the text "x;y", each read by the lenient number reading. Not a text: a "Class cast error"
    // thrown to the caller; not exactly two parts: a parameter error, the point unchanged.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // Copies the coordinates; the given point is not kept.
    virtual void setValue(const tools::math::Point& point);

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<tools::math::Point> m_point;
};

} // namespace quorvent::scripts::functionPoint
