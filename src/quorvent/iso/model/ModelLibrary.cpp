#include "quorvent/iso/model/ModelLibrary.h"

#include "platform/display/BitmapData.h"

namespace quorvent::iso::model {

namespace {

constexpr int placeholderSide = 30;

}  // namespace

const std::shared_ptr<platform::display::BitmapData>& ModelLibrary::defaultDisplay() {
    static const std::shared_ptr<platform::display::BitmapData> placeholder = CreateDefault();
    return placeholder;
}

std::shared_ptr<platform::display::BitmapData> ModelLibrary::CreateDefault() {
    return platform::display::BitmapData::create(placeholderSide, placeholderSide, true, 0u);
}

}  // namespace quorvent::iso::model
