#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/core/system/System.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Components and node classes shared by the tests of the entity-component-system runtime.
namespace testsupport::ecs {

struct Position {
    double x = 0;
    double y = 0;
};

struct Velocity {
    double dx = 0;
    double dy = 0;
};

struct Depth {
    double value = 0;
};

struct Animated {
    virtual ~Animated() = default;
};
struct ComposedAnimated : Animated {
    int layers = 0;
};

// Position and velocity, both required.
struct MoveNode : quorvent::core::node::Node<MoveNode> {
    Position* position = nullptr;
    Velocity* velocity = nullptr;

    static Description describe() {
        return Description().component(&MoveNode::position, "position").component(&MoveNode::velocity, "velocity");
    }
};

// Position required, depth optional.
struct DepthNode : quorvent::core::node::Node<DepthNode> {
    Position* position = nullptr;
    Depth* depth = nullptr;

    static Description describe() {
        return Description().component(&DepthNode::position, "position").optional(&DepthNode::depth, "depth");
    }
};

// The component stored as Animated must be a ComposedAnimated.
struct CompoNode : quorvent::core::node::Node<CompoNode> {
    ComposedAnimated* animCompo = nullptr;

    static Description describe() {
        return Description().cast<Animated, ComposedAnimated>(&CompoNode::animCompo, "animCompo");
    }
};

// Position required; an Animated that is a ComposedAnimated when there is one.
struct MaybeCompoNode : quorvent::core::node::Node<MaybeCompoNode> {
    Position* position = nullptr;
    ComposedAnimated* animCompo = nullptr;

    static Description describe() {
        return Description()
            .component(&MaybeCompoNode::position, "position")
            .optionalCast<Animated, ComposedAnimated>(&MaybeCompoNode::animCompo, "animCompo");
    }
};

// A system that writes "<name> added", "<name> update", "<name> removed" into a shared trace, and runs
// `onUpdate` inside its update.
class RecordingSystem : public quorvent::core::system::System {
public:
    RecordingSystem(std::string name, std::vector<std::string>& trace) : name(std::move(name)), m_trace(trace) {}

    void update(double) override {
        m_trace.push_back(name + " update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void addToEngine(quorvent::core::Engine&) override { m_trace.push_back(name + " added"); }
    void removeFromEngine(quorvent::core::Engine&) override { m_trace.push_back(name + " removed"); }

    const std::string name;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_trace;
};

} // namespace testsupport::ecs
