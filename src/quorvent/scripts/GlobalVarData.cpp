#include "quorvent/scripts/GlobalVarData.h"

#include <utility>

namespace quorvent::scripts {

GlobalVarData::GlobalVarData(std::optional<std::string> id, std::optional<std::string> name,
                             std::shared_ptr<Component> object, ScriptValue initValue)
    : object(std::move(object)), name(std::move(name)), initValue(std::move(initValue)), id(std::move(id)) {}

void GlobalVarData::reinit() {
    if (object != nullptr) {
        object->setParameter(0, initValue);
    }
}

} // namespace quorvent::scripts
