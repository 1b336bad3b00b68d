/*
 * Fills one direction of an animation from a video clip. After the base class has checked the
 * package, the simple or composed path makes its clip and passes it to storeVideo. That finds the
 * video and its optional alpha through VideoClip, asks FrameSlot for the first slot of the
 * direction, and writes one image for each animation frame.
 */
#include "quorvent/iso/model/storer/method/VideoAngleStoring.h"

#include "platform/display/ClipPackage.h"
#include "platform/display/MovieClip.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageVideoSWF.h"
#include "quorvent/iso/model/storer/method/FrameSlot.h"
#include "quorvent/iso/model/storer/method/VideoClip.h"

#include <utility>

namespace quorvent::iso::model::storer::method {

using display::img::ImageInterface;

VideoAngleStoring::VideoAngleStoring(bool cacheAsBitmap, std::shared_ptr<Model> model,
                                     std::shared_ptr<Composed> compModel)
    : StoringMethod(StoringType::angle, tools::container::classKey<platform::display::ClipPackage>(),
                    model != nullptr
                        ? Impl([this](const StoringInfo& i, const Resource& p) { return storeSimple(i, p); })
                        : Impl([this](const StoringInfo& i, const Resource& p) { return storeComposed(i, p); })),
      m_cacheAsBitmap(cacheAsBitmap) {
    // Matches the callback choice above; the simple model wins when both are given.
    if (model != nullptr) {
        m_model = std::move(model);
    } else {
        m_compModel = std::move(compModel);
    }
}

bool VideoAngleStoring::storeSimple(const StoringInfo& info, const Resource& package) {
    return storeVideo(m_model.get(), info, package->createClip());
}

bool VideoAngleStoring::storeComposed(const StoringInfo& info, const Resource& package) {
    return m_compModel != nullptr && storeVideo(m_compModel->get(info.element).get(), info, package->createClip());
}

bool VideoAngleStoring::storeVideo(Model* model, const StoringInfo& info,
                                   const std::shared_ptr<platform::display::MovieClip>& clip) {
    if (model == nullptr || clip == nullptr) {
        return false;
    }
    // No fallback to the first child: a clip without the name "video" is logged by VideoClip and
    // refused.
    const auto video = VideoClip::video(*clip, info.animation, false);
    if (video == nullptr) {
        return false;
    }
    // Null for a video without transparency, which is no error; the null is passed on to each
    // image.
    const auto alpha = VideoClip::alpha(*clip);
    const auto anim = model->getAnimInfo(info.animation);
    // Covers the whole direction, so the loop needs no range check of its own. It also gives none
    // for a null animation, which makes reading anim->length below valid.
    const auto first = FrameSlot::ofDirection(anim.get(), info, model->getDataNb());
    if (!first) {
        return false;
    }
    for (std::int32_t j = 0; j < anim->length; ++j) {
        // Clip frames count from 1, slots from 0. With a first slot of 56, j = 2 puts clip frame 3
        // into slot 58.
        std::shared_ptr<ImageInterface> image = std::make_shared<display::img::ImageVideoSWF>(video, j + 1, alpha);
        // When caching, the picture is taken here, once, and the slot holds that bitmap instead of
        // the video image.
        if (m_cacheAsBitmap) {
            image = std::make_shared<display::img::ImageBitmap>(image->getImage(1, 1));
        }
        model->setData(*first + j, std::move(image));
    }
    return true;
}

} // namespace quorvent::iso::model::storer::method
