/*
 * Makes a text field set up as a label at a given position, and leaves its text and its place on
 * screen to the caller.
 */
#include "quorvent/gui/stats/GraphDrawing.h"

#include "platform/text/TextField.h"

namespace quorvent::gui::stats {

std::shared_ptr<platform::text::TextField> GraphDrawing::label(platform::text::TextFieldAutoSize autoSize,
                                                               const platform::text::TextFormat& format, double x,
                                                               double y) {
    auto field = std::make_shared<platform::text::TextField>();
    field->setAutoSize(autoSize);
    // Set while the field is empty, so that text given later takes this format.
    field->setDefaultTextFormat(format);
    field->setX(x);
    field->setY(y);
    // Keeps the label from catching mouse input meant for what lies beneath it.
    field->setMouseEnabled(false);
    return field;
}

} // namespace quorvent::gui::stats
