#pragma once

#include "quorvent/standard/input/utils/PointerData.h"

#include <memory>
#include <utility>

namespace quorvent::standard::input::utils {

// The one pointer shared by the input system, which fills it at the start of each frame, and the systems
// that read it later in the frame.
struct ScenePointer {
    // Without data it makes its own, so that readers never meet a null.
    explicit ScenePointer(std::shared_ptr<PointerData> data)
        : data(data ? std::move(data) : std::make_shared<PointerData>()) {}

    bool isOnScene = false;
    std::shared_ptr<PointerData> data;
};

} // namespace quorvent::standard::input::utils
