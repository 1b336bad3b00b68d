// Gives any text, as a scenario file would, to the script variables and text functions: every reading must
// end without fault, and a whole number read strictly must read back the same.
#include "platform/ecma/NumberParse.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/scripts/functionString/functions/StringSearchAndReplace.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace quorvent::scripts;

namespace {

std::shared_ptr<functionString::StringValue> text(std::string_view value) {
    auto variable = std::make_shared<functionString::StringValue>();
    variable->setParameter(0, std::string(value));
    return variable;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Replacing between every two characters grows the text by the replacement's size each time.
    if (size > 4096) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    functionInt::IntValue integer;
    integer.setParameter(0, std::string(input));
    integer.toString();
    functionFloat::FloatValue number;
    number.setParameter(0, std::string(input));
    number.toInt();
    number.toString();
    functionBool::BoolValue truth;
    truth.setParameter(0, std::string(input));
    functionPoint::PointValue point;
    point.setParameter(0, std::string(input));
    point.toString();

    const auto words = text(input);
    words->toInt();
    words->toFloat();
    words->toBool();

    const double strict = platform::ecma::stringToNumber(input);
    if (std::isfinite(strict) && platform::ecma::stringToNumber(platform::ecma::numberToString(strict)) != strict) {
        std::abort();
    }

    // The text cut in three: a text, what to search in it and its replacement.
    const std::size_t first = input.size() / 3;
    const std::size_t second = 2 * input.size() / 3;
    functionString::functions::StringSearchAndReplace replace;
    replace.setParameter(0, text(input.substr(0, first)));
    replace.setParameter(1, text(input.substr(first, second - first)));
    replace.setParameter(2, text(input.substr(second)));
    replace.getValue();
    return 0;
}
