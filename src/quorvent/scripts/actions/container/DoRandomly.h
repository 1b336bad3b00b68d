#pragma once

#include "quorvent/scripts/actions/container/ActionsCollection.h"

namespace quorvent::scripts::actions::container {

// Runs one child chosen at random, each with the same chance, and completes when it does.
class DoRandomly : public ActionsCollection {
public:
    DoRandomly();

    virtual void randAction();

protected:
    void executeSpecific() override;
};

} // namespace quorvent::scripts::actions::container
