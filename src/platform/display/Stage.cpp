#include "platform/display/Stage.h"

#include <algorithm>

namespace platform::display {

namespace {
std::shared_ptr<Stage>& installed() {
    static std::shared_ptr<Stage> stage;
    return stage;
}
}  // namespace

Stage::Stage(int stageWidth, int stageHeight) {
    becomeStage();
    setStageSize(stageWidth, stageHeight);
}

void Stage::setStageSize(int stageWidth, int stageHeight) {
    m_stageWidth = std::max(stageWidth, 0);
    m_stageHeight = std::max(stageHeight, 0);
}

Stage* Stage::current() { return installed().get(); }

void Stage::use(std::shared_ptr<Stage> stage) { installed() = std::move(stage); }

}  // namespace platform::display
