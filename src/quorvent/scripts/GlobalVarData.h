#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"

#include <memory>
#include <optional>
#include <string>

namespace quorvent::scripts {

// One project value: the object made for it and the text it started from, so that it can be set back.
class GlobalVarData {
public:
    GlobalVarData(std::optional<std::string> id, std::optional<std::string> name, std::shared_ptr<Component> object,
                  ScriptValue initValue);

    // Gives the object its starting text again.
    virtual void reinit();
    virtual ~GlobalVarData() = default;

    std::shared_ptr<Component> object;
    std::optional<std::string> name;
    ScriptValue initValue;
    std::optional<std::string> id;
};

} // namespace quorvent::scripts
