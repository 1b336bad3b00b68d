#include "platform/utils/SourceText.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/TextPosition.h"

#include <utility>

namespace platform::utils {

SourceText::SourceText(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) {}

std::string SourceText::where(std::ptrdiff_t offset) const {
    if (offset < 0) {
        return ecma::inQuotes(m_name);
    }
    return ecma::formatText("{}, {}", ecma::inQuotes(m_name), TextPosition::of(m_text, offset).describe());
}

} // namespace platform::utils
