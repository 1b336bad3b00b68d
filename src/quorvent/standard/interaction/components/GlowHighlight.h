#pragma once

#include "platform/filters/Fwd.h"
#include "quorvent/standard/interaction/components/Highlight.h"

#include <cstdint>
#include <memory>

namespace quorvent::standard::interaction::components {

// A highlight that shows a glow filter among the entity's image filters while it is on. Entities store it
// under Highlight (entity->add<Highlight>(glow)), the class the interaction system looks for.
class GlowHighlight : public Highlight {
public:
    // Alpha 1, strength 2, quality 1, neither inner nor knocked out.
    explicit GlowHighlight(std::uint32_t color = 0xFFFFFF, double blurX = 8, double blurY = 8);

    const std::shared_ptr<platform::filters::GlowFilter> glow;

    virtual void removeFromFilters(standard::components::Display& display);
    virtual void addToFilters(standard::components::Display& display);
};

} // namespace quorvent::standard::interaction::components
