#pragma once

#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/storer/method/IStoringMethod.h"

#include <memory>

namespace quorvent::iso::model::storer::method {

// "speech-video": a clip package whose root shows the video as the clip "video" (or as its first
// child); the video's frames go through every element (in name order, case left aside) before the next
// frame of the animation. Fills the first direction of the animation in all elements of the composed
// model.
class SpeechVideoStoring : public IStoringMethod {
public:
    using Composed = ComposedModel<display::img::ImageInterface>;

    SpeechVideoStoring(bool cacheAsBitmap, std::shared_ptr<Composed> model);

    bool store(const StoringInfo& info, const std::any& data) override;
    [[nodiscard]] const StoringType& getStoringType() const override { return StoringType::speech; }

private:
    std::shared_ptr<Composed> m_model;
    bool m_cacheAsBitmap;
};

} // namespace quorvent::iso::model::storer::method
