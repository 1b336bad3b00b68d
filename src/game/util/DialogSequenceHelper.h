#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionText/Fwd.h"

#include <cstdint>
#include <string_view>

namespace util {

// Helpers for dialog sequences taken from the rows of a text table, a row being a map from column name to
// text; the column "dialIndex" orders the lines of a sequence and "sequenceId" names it.
class DialogSequenceHelper {
public:
    using Row = quorvent::scripts::ScriptValue::Record;

    DialogSequenceHelper() = delete;

    // Negative when a's dialog index comes first; an index that is no number counts as 0.
    static std::int32_t orderByDialIndex(const Row& a, const Row& b);
    // Whether the two rows delimit, first to last, a range of one sequence of one table; each failure is
    // logged as an error tagged with the sequence's name and "script".
    static bool checkTextValuesValidity(const quorvent::scripts::functionText::TextValue& from,
                                        const quorvent::scripts::functionText::TextValue& to,
                                        std::string_view sequenceName);
};

} // namespace util
