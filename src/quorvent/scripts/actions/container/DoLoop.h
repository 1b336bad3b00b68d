#pragma once

#include "quorvent/scripts/actions/container/ActionsCollection.h"

namespace quorvent::scripts::actions::container {

// Runs the children in a circle without end. It completes as soon as its first child has been started
// (after the children that complete at once); the circle goes on after that. A pass whose children all
// complete at once is followed by the next on the next frame of the loop.
class DoLoop : public ActionsCollection {
public:
    explicit DoLoop(platform::MainLoop& loop = platform::MainLoop::instance());

    virtual void nextAction();

protected:
    void executeSpecific() override;
};

} // namespace quorvent::scripts::actions::container
