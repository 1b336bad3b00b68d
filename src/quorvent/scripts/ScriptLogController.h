#pragma once

#include "quorvent/scripts/log/IScriptLoggable.h"
#include "quorvent/standard/scripts/components/Fwd.h"
#include "quorvent/tools/container/ClassKey.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::scripts {

// Hands the execution-log function to the script objects of the classes it lists (exact classes, not
// their subclasses) and reports every trigger that runs. The game makes none.
class ScriptLogController {
public:
    // (project name, module name, instance key, trigger name).
    using TriggerCallBack =
        std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>;

    ScriptLogController(TriggerCallBack triggerCallBack, log::LogCallBack logCallBack,
                        std::vector<tools::container::ClassKey> loggable = {});
    virtual ~ScriptLogController() = default;

    // Gives the log function to an object of a listed class; other objects are left alone.
    virtual void setLogCallbackTo(const std::shared_ptr<log::IScriptLoggable>& object);
    virtual void removeCbFor(log::IScriptLoggable& object);
    virtual void logTrigger(const standard::scripts::components::ModuleScript& module, const std::string& instance,
                            const std::string& trigger);
    virtual bool isAuthorized(const log::IScriptLoggable& object) const;
    // Also takes the log function back from the objects of that class.
    virtual void deauthorized(tools::container::ClassKey type);
    virtual void authorize(tools::container::ClassKey type);

private:
    TriggerCallBack m_triggerCallBack;
    std::deque<tools::container::ClassKey> m_loggable;
    log::LogCallBack m_logCallBack;
    // Newest first; an object that went is skipped.
    std::deque<std::weak_ptr<log::IScriptLoggable>> m_actualScriptLogged;
};

} // namespace quorvent::scripts
