#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <functional>
#include <string>

namespace util {

// The base of the script actions that show a full-screen page and wait until it closes: running the action
// runs the subclass's page-showing step, and the subclass dispatches `completed` once the page has closed
// or could not be shown. stopScan runs at every completion, before the completion's other listeners.
class ScriptWebViewDisplayer : public quorvent::scripts::actions::Action {
public:
    static constexpr std::int32_t stopScanPriority = 999999;

    ScriptWebViewDisplayer(std::string name, std::function<void()> realExecute);

    virtual void stopScan();

protected:
    void executeSpecific() final;

private:
    std::function<void()> m_realExecuteFunc;
};

} // namespace util
