#include "game/dialog/Replique.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace dialog {

Replique::Replique(std::string entityName, std::string sentence) : sentence(std::move(sentence)) {
    std::ranges::transform(entityName, entityName.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    this->entityName = std::move(entityName);
}

} // namespace dialog
