#pragma once

#include "quorvent/scripts/actions/container/ActionsCollection.h"

namespace quorvent::scripts::actions::container {

// Runs the children one after the other and completes after the last.
class DoAllSequentially : public ActionsCollection {
public:
    DoAllSequentially();

    virtual void nextAction();

protected:
    void executeSpecific() override;
};

} // namespace quorvent::scripts::actions::container
