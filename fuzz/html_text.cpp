// Reads any text as the markup of a text field, writes what it read as markup again, and reads that
// back: the second reading must give the same text.
#include "platform/text/HtmlText.h"
#include "platform/text/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::text::HtmlText;
    const platform::text::TextFormat base;
    const auto text = HtmlText::parse(std::string_view(reinterpret_cast<const char*>(data), size), base);
    const auto again = HtmlText::parse(HtmlText::write(text), base);
    if (again.text() != text.text()) {
        std::abort();
    }
    return 0;
}
