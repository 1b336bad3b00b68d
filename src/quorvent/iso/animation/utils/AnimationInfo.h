#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::iso::animation::utils {

// One animation of a frame model: its frames start at `index` of the model's frame vector, as `angles`
// runs of `length` frames, direction 0 first. Direction d faces m_startAngle + d * 360 / angles degrees.
// Pooled (Pool::release(nullptr, info)); init fills a taken one.
class AnimationInfo {
public:
    std::string name;
    double m_startAngle = 0;
    std::int32_t length = 0;
    std::int32_t index = 0;
    std::int32_t angles = 0;

    AnimationInfo() = default;
    AnimationInfo(std::string name, std::int32_t index, std::int32_t length, std::int32_t angles, double startAngle);

    void setStartAngle(double degrees) { m_startAngle = degrees; }
    void init(std::string name, std::int32_t index, std::int32_t length, std::int32_t angles, double startAngle);
    // 0 with fewer than 2 directions; otherwise not brought into [0, 360).
    [[nodiscard]] double indexToDegrees(std::int32_t direction) const;
    // index + frame + direction * length, wrapped to 32 bits.
    [[nodiscard]] std::int32_t getFrameIndex(std::int32_t frame, std::int32_t direction) const;
    // The nearest direction, a tie going to the lower one; always in [0, angles), 0 below 2 directions.
    [[nodiscard]] std::int32_t degreesToIndex(double degrees) const;
    void copy(const AnimationInfo& other);
    [[nodiscard]] std::shared_ptr<AnimationInfo> clone() const;
    AnimationInfo& clone(AnimationInfo& target) const;
};

} // namespace quorvent::iso::animation::utils
