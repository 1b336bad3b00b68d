#pragma once

#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/standard/loading/nodes/ParsingNode.h"

namespace quorvent::standard::loading {

// Gives every ready parser a share of a fixed allowance of seconds per frame, earliest parsers first, until
// each says it has finished; then closes its entity (parser removed, Progress finished). A parse call may
// overrun the allowance; the overrun only ends the frame's walk.
class ParsingSystem : public core::system::System {
public:
    static constexpr double defaultAllowedParseTime = 0.05;

    ParsingSystem();

    void update(double time) override;
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    void setAllowedParseTime(double seconds);
    double allowedParseTime() const { return m_allowedParseTime; }
    void parsingFinished(nodes::ParsingNode& node);

private:
    core::node::NodeList<nodes::ParsingNode>* m_parserList = nullptr;
    double m_allowedParseTime = defaultAllowedParseTime;
};

} // namespace quorvent::standard::loading
