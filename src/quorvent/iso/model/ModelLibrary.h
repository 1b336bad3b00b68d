#pragma once

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace quorvent::iso::model {

// The store of loaded models. Only its placeholder is here so far.
class ModelLibrary {
public:
    // The 30 x 30 transparent placeholder shown for what cannot be read or composed; made on first use.
    static const std::shared_ptr<platform::display::BitmapData>& defaultDisplay();
    static std::shared_ptr<platform::display::BitmapData> CreateDefault();
};

}  // namespace quorvent::iso::model
