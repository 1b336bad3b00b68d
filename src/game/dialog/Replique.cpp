#include "game/dialog/Replique.h"

#include "platform/ecma/StringCase.h"

#include <utility>

namespace dialog {

Replique::Replique(std::string entityName, std::string sentence)
    : sentence(std::move(sentence)), entityName(platform::ecma::toLowerCase(entityName)) {}

} // namespace dialog
