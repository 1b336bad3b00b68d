#pragma once

#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/depth/nodes/IsoDepthNode.h"
#include "quorvent/iso/depth/nodes/LineBreakNode.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <vector>

namespace quorvent::iso::depth {

// Writes every drawn entity's render index once a frame: characters by depth, each one just before the
// first depth line (in line order) it stands behind and after every line it stands in front of. Depths
// less than 1 apart compare equal.
class DepthSortSystem : public core::system::System {
public:
    // Selects the complex update, the one the game uses.
    bool useComplexDepthSort = true;

    void update(double time) override;
    void removeFromEngine(core::Engine& engine) override;
    void addToEngine(core::Engine& engine) override;

    [[nodiscard]] virtual std::int32_t sortLineBreak(const nodes::LineBreakNode* a,
                                                     const nodes::LineBreakNode* b) const;
    [[nodiscard]] virtual std::int32_t sortIsoDepth(const nodes::IsoDepthNode* a, const nodes::IsoDepthNode* b) const;
    // Characters sorted in place, then lines and characters numbered in one pass.
    virtual void simpleUpdate();
    virtual void lineBreakNodeAdded(nodes::LineBreakNode* node);
    // For callers that changed the depths of lines.
    virtual void forceSort();
    // Characters grouped under the first line they stand behind, each group sorted by depth.
    virtual void complexUpdate();

    // The difference a - b truncated toward zero and kept within 32 bits, so its sign is never lost.
    [[nodiscard]] static std::int32_t compareDepths(double a, double b);

private:
    // A character waiting for its place, with its foot read once a frame.
    struct Standing {
        nodes::IsoDepthNode* node;
        tools::math::Point foot;
    };

    // Follows the display's horizontal scale when the line is dynamic; its vertical scale is kept.
    static void followScale(nodes::LineBreakNode& line);
    bool isBehind(nodes::LineBreakNode& line, const nodes::IsoDepthNode& node);
    // Sorts the group by depth and numbers it from index + 1; returns the last number given.
    std::int32_t numberByDepth(std::vector<Standing>& group, std::int32_t index) const;

    core::node::NodeList<nodes::LineBreakNode>* m_lineBreakDepthList = nullptr;
    core::node::NodeList<nodes::IsoDepthNode>* m_isoDepthList = nullptr;
    tools::math::Point m_helpPoint;
    // Reused every frame: the characters not yet placed, and those of the current group.
    std::vector<Standing> m_waiting;
    std::vector<Standing> m_bucket;
    signals::Listener<nodes::LineBreakNode*> m_onLineAdded{this, &DepthSortSystem::lineBreakNodeAdded};
};

} // namespace quorvent::iso::depth
