#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// The choice pop-up: the question and the slider that lists the answers.
class dialogChoicePopup : public platform::display::MovieClip {
public:
    dialogChoicePopup();

    std::shared_ptr<platform::display::MovieClip> choiceSlider;
    std::shared_ptr<platform::text::TextField> title;
};

} // namespace skerrowin::fla
