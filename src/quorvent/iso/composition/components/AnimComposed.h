#pragma once

#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/model/ComposedModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::composition::components {

// An Animated whose frames are composed from the frames of the displayed elements when first shown, and
// kept until the displayed elements change. Its model is its own frame cache, laid out like the
// element models. Pooled like Animated; a form (simple, map, layer) sets it up through its init3.
class AnimComposed : public animation::components::Animated {
public:
    using Elements = model::ComposedModel<display::img::ImageInterface>;
    // Fills the cache frame of a frame index.
    using ComposeFunction = std::function<void(std::int32_t, Frame&)>;

    // The element models by name; shared.
    std::shared_ptr<Elements> m_elems;
    // The elements composed into new frames, in composition order.
    std::vector<std::string> m_displayedElems;
    ComposeFunction m_composeFunction;

    // Gives the cache's frames back to the pool, but never the one last handed out, which a display may
    // still show.
    void release() override;
    // The cache frame shown now, composed first when it has no image.
    std::shared_ptr<Frame> get(double angle, bool angleIsIndex) override;
    // Logs an error and caches the placeholder in the frame.
    void noComposition(std::int32_t index, Frame& frame);
    // Lays the cache out like the first element model and plays the animation on it. Without a
    // composition function, logged as an error, frames show the placeholder.
    void init2(std::shared_ptr<Elements> elements, ComposeFunction composeFunction,
               std::shared_ptr<animation::utils::Animation> animation);
    // Drops every composed frame. The frame last handed out is replaced in the cache by a new one, so
    // that the next composition of its index is a new frame that a display takes.
    void changeDisplayedElems(const std::vector<std::string>& elements);
    // The placeholder: the model library's default bitmap, its pivot at its centre.
    static const Frame& unavailableImg();

private:
    // Puts a new frame in the cache where the frame last handed out is.
    void detachShownFrame();

    std::shared_ptr<Frame> m_shownFrame;
    std::int32_t m_shownIndex = -1;
};

} // namespace quorvent::iso::composition::components
