#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Entity.h"

#include <memory>
#include <string_view>

namespace quorvent::iso::factory {

// Makes text labels in the scene, alone or following another entity, and takes them apart again. Labels
// always join the engine; they carry no Render marker, so the renderers leave them to whoever shows them.
class SpecialDisplayCreator {
public:
    using EntityPtr = std::shared_ptr<core::entity::Entity>;

    explicit SpecialDisplayCreator(core::Engine* engine);
    SpecialDisplayCreator(const SpecialDisplayCreator&) = delete;
    SpecialDisplayCreator& operator=(const SpecialDisplayCreator&) = delete;
    virtual ~SpecialDisplayCreator() = default;

    // Gives back the display and the position; they stay on the entity until it is released.
    virtual void releaseComponents(core::entity::Entity& entity);
    // Takes the entity out of the engine holding it first, then gives its components and itself back.
    virtual void destroy(const EntityPtr& entity);
    // A label at (0, 0) with that text and depth.
    virtual EntityPtr createLabel(std::string_view name, std::string_view text, double depth);
    // A label kept at the offsets from target (scaled by the target's display) and at its depth plus
    // offsetDepth.
    virtual EntityPtr createFollowingLabel(std::string_view name, const core::entity::Entity& target,
                                           std::string_view text, double offsetX, double offsetY, double offsetDepth);

protected:
    core::Engine* m_engine;
};

} // namespace quorvent::iso::factory
