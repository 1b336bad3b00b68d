/*
 * Spreads the frames of one video over all elements of a composed model. The elements are sorted
 * by name, the animation is looked up once, and a double loop then pairs each element and
 * animation frame with its own video frame. It implements the interface directly, so it checks the
 * data itself.
 */
#include "quorvent/iso/model/storer/method/SpeechVideoStoring.h"

#include "platform/display/ClipPackage.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageVideoSWF.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/sort/SortFunctions.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::iso::model::storer::method {

using display::img::ImageInterface;
using platform::display::ClipPackage;
using platform::ecma::formatText;

SpeechVideoStoring::SpeechVideoStoring(bool cacheAsBitmap, std::shared_ptr<Composed> model)
    : m_model(std::move(model)), m_cacheAsBitmap(cacheAsBitmap) {}

bool SpeechVideoStoring::store(const StoringInfo& info, const std::any& data) {
    // One video serves all elements at once, so a reading for a single element is refused, without
    // a log.
    if (info.element != "all") {
        return false;
    }
    // The pointer form of any_cast gives null on another type instead of throwing.
    const auto* package = std::any_cast<std::shared_ptr<ClipPackage>>(&data);
    if (package == nullptr || *package == nullptr) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            formatText("Can't store speech \"{}\": the data is not a clip package.", info.animation), "assets", "", "");
        return false;
    }
    if (m_model == nullptr) {
        return false;
    }
    std::vector<std::string> names;
    for (const auto& element : m_model->elements()) {
        names.push_back(element.first);
    }
    // The position in this order decides which video frames an element gets, so changing the
    // comparison would hand elements each other's pictures.
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        return tools::sort::SortFunctions::ascendingString(a, b) < 0;
    });
    const auto elementNb = static_cast<std::int32_t>(names.size());
    const auto first = m_model->getIAM();
    const auto anim = first == nullptr ? nullptr : first->getAnimInfo(info.animation);
    // A model without elements has nothing to fill and counts as stored. This is tested before the
    // animation, whose absence is a failure.
    if (elementNb < 1) {
        return true;
    }
    if (anim == nullptr) {
        return false;
    }
    const auto video = (*package)->createClip();
    for (std::int32_t k = 0; k < elementNb; ++k) {
        const auto model = m_model->get(names[static_cast<std::size_t>(k)]);
        for (std::int32_t j = 0; j < anim->length; ++j) {
            // Video frames count from 1 and run through the elements first. With 3 elements,
            // element k = 1 at animation frame j = 2 takes video frame 1 + 1 + 2 * 3 = 8.
            std::shared_ptr<ImageInterface> image =
                std::make_shared<display::img::ImageVideoSWF>(video, 1 + k + j * elementNb, nullptr);
            if (m_cacheAsBitmap) {
                image = std::make_shared<display::img::ImageBitmap>(image->getImage(1, 1));
            }
            // No direction offset is added, so the writes stay in the first length slots from the
            // animation's index.
            model->setData(anim->index + j, std::move(image));
        }
    }
    return true;
}

} // namespace quorvent::iso::model::storer::method
