#pragma once

#include "quorvent/scripts/log/Fwd.h"

#include <functional>
#include <optional>
#include <string>

namespace quorvent::scripts::log {

// The execution-log callback: takes one step's record, which it may read only during the call, and
// answers whether it logged it; no answer counts as a failure.
using LogCallBack = std::function<std::optional<bool>(const SeNodeLogData&)>;

// A script object whose steps can be reported to an execution log.
class IScriptLoggable {
public:
    virtual ~IScriptLoggable() = default;

    // An empty callback stops the logging.
    virtual void setLogCallBack(LogCallBack callBack) = 0;
    virtual std::string getLogName() const = 0;
};

} // namespace quorvent::scripts::log
