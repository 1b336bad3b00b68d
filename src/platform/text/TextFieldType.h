#pragma once

namespace platform::text {

// Whether the user may edit a text field: input fields take the focus on a press and then the keys typed.
enum class TextFieldType { dynamic, input };

} // namespace platform::text
