#pragma once

#include <optional>
#include <string>

namespace quorvent::gui::buttons {

// Where and how a text button writes its title.
struct TitleOptions {
    // Applied to the text field's embedFonts.
    bool embedFonts = false;
    // The skin's text field child; none means "title".
    std::optional<std::string> textFieldName{};
};

} // namespace quorvent::gui::buttons
