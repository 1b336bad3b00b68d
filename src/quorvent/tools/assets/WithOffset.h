#pragma once

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/MathRound.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace quorvent::tools::assets {

// A datum (in practice an image) with the offset at which it is drawn relative to its owner: the real
// offset as given, the offset rounded to whole pixels (halves toward positive infinity) and the remainder
// between the two, in [-0.5, 0.5). The datum is shared, never copied.
template <typename Data>
class WithOffset {
public:
    std::shared_ptr<Data> datas;

    explicit WithOffset(std::shared_ptr<Data> datas = nullptr, double realOffsetX = 0, double realOffsetY = 0)
        : datas(std::move(datas)) {
        setOffsetX(realOffsetX);
        setOffsetY(realOffsetY);
    }

    void setOffsetY(double realOffsetY) {
        m_realOffsetY = realOffsetY;
        m_offsetY = rounded(realOffsetY);
        m_diffY = realOffsetY - m_offsetY;
    }

    void setOffsetX(double realOffsetX) {
        m_realOffsetX = realOffsetX;
        m_offsetX = rounded(realOffsetX);
        m_diffX = realOffsetX - m_offsetX;
    }

    // Whether drawing at the rounded offset would be visibly off: a remainder beyond ±0.2.
    bool isRealDiffSignificant() const { return m_diffX < -0.2 || m_diffX > 0.2 || m_diffY < -0.2 || m_diffY > 0.2; }

    double getRealOffsetY() const { return m_realOffsetY; }
    double getRealOffsetX() const { return m_realOffsetX; }
    std::int32_t getOffsetY() const { return m_offsetY; }
    std::int32_t getOffsetX() const { return m_offsetX; }
    double getDiffY() const { return m_diffY; }
    double getDiffX() const { return m_diffX; }

    // Lets go of the datum; the offsets stay.
    void deleteDatas() { datas = nullptr; }

    void copy(const WithOffset& other) {
        datas = other.datas;
        setOffsetX(other.m_realOffsetX);
        setOffsetY(other.m_realOffsetY);
    }

    WithOffset clone() const { return WithOffset(datas, m_realOffsetX, m_realOffsetY); }

    WithOffset& clone(WithOffset& out) const {
        out.copy(*this);
        return out;
    }

private:
    static std::int32_t rounded(double offset) { return platform::ecma::toInt32(platform::ecma::mathRound(offset)); }

    double m_realOffsetX = 0;
    double m_realOffsetY = 0;
    std::int32_t m_offsetX = 0;
    std::int32_t m_offsetY = 0;
    double m_diffX = 0;
    double m_diffY = 0;
};

} // namespace quorvent::tools::assets
