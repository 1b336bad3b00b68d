#pragma once

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/IsoAssetModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Frame models and images for the tests of animation and composition.
namespace testsupport::frames {

using ImageModel = quorvent::iso::model::IsoAssetModel<quorvent::display::img::ImageInterface>;
using ImageElements = quorvent::iso::model::ComposedModel<quorvent::display::img::ImageInterface>;

struct AnimSpec {
    std::string name;
    std::int32_t length;
    std::int32_t angles;
};

// A model of those animations whose frames hold no image yet.
inline std::shared_ptr<ImageModel> frameModel(const std::vector<AnimSpec>& anims) {
    auto model = std::make_shared<ImageModel>();
    for (const AnimSpec& anim : anims) {
        model->addAnim(anim.name, anim.length, anim.angles);
    }
    return model;
}

// A bitmap of one straight colour.
inline std::shared_ptr<platform::display::BitmapData> solidBitmap(int width, int height, std::uint32_t argb) {
    return platform::display::BitmapData::create(width, height, true, argb);
}

inline std::shared_ptr<quorvent::display::img::ImageBitmap> solidImage(int width, int height, std::uint32_t argb) {
    return std::make_shared<quorvent::display::img::ImageBitmap>(solidBitmap(width, height, argb));
}

// Every frame of the model shows the same image at the same offset.
inline void fillFrames(ImageModel& model, const std::shared_ptr<quorvent::display::img::ImageInterface>& image,
                       double offsetX, double offsetY) {
    for (std::int32_t i = 0; i < model.getDataNb(); ++i) {
        model.setData(i, image);
        model.setDataOffset(i, offsetX, offsetY);
    }
}

} // namespace testsupport::frames
