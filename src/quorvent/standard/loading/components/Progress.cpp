#include "quorvent/standard/loading/components/Progress.h"

#include "quorvent/tools/math/MathFunction.h"

#include <cmath>

namespace quorvent::standard::loading::components {

Progress::Progress() {
    init();
}

Progress& Progress::init(double weightValue, bool removeOnCompleteValue) {
    m_finished = false;
    m_progress = 0;
    weight = weightValue;
    removeOnComplete = removeOnCompleteValue;
    return *this;
}

double Progress::set_progress(double value) {
    m_progress = std::isnan(value) ? 0.0 : tools::math::MathFunction::clamp_Float(value, 0.0, 1.0);
    return m_progress;
}

bool Progress::set_finished(bool value) {
    m_finished = value;
    if (value) {
        m_progress = 1;
    }
    return m_finished;
}

} // namespace quorvent::standard::loading::components
