#pragma once

#include <string>

namespace dialog {

// One line of a dialog and the entity that speaks it.
class Replique {
public:
    // The speaker's name is kept lower-cased, as the runtime lower-cases text; the sentence as it is.
    Replique(std::string entityName, std::string sentence);

    std::string sentence;
    std::string entityName;
};

} // namespace dialog
