/*
 * Reads cells of table rows as text and their dialog index as a number, for sorting rows and for
 * checking the two ends of a range. The checks run in order and stop at the first failure, which
 * refuse logs and turns into false.
 */
#include "game/util/DialogSequenceHelper.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/functionText/TextValue.h"

#include <cmath>
#include <memory>
#include <string>

namespace util {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

constexpr std::string_view dialIndexColumn = "dialIndex";
constexpr std::string_view sequenceIdColumn = "sequenceId";

// A missing column and a null value both become the empty text, so callers need not tell them
// apart.
std::string cell(const DialogSequenceHelper::Row& row, std::string_view column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string() : found->second.toNullableText().value_or("");
}

// The platform's reading of a whole number: NaN when the text starts with none.
double dialIndexOf(const DialogSequenceHelper::Row& row) {
    return platform::ecma::parseInt(cell(row, dialIndexColumn));
}

// The sequence is skipped: the message says why.
bool refuse(std::string_view message, std::string_view sequenceName) {
    Monitoring::log(Criticality::error, formatText("{} Skipping {} dialog sequence.", message, inQuotes(sequenceName)),
                    sequenceName, "script");
    return false;
}

} // namespace

// Compares as numbers, so "9" comes before "10", which a comparison of texts would reverse. NaN is
// replaced by 0 first, since it would make both comparisons below false and pass for equal to any
// index.
std::int32_t DialogSequenceHelper::orderByDialIndex(const Row& a, const Row& b) {
    const double first = dialIndexOf(a);
    const double second = dialIndexOf(b);
    const double difference = (std::isnan(first) ? 0 : first) - (std::isnan(second) ? 0 : second);
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

bool DialogSequenceHelper::checkTextValuesValidity(const quorvent::scripts::functionText::TextValue& from,
                                                   const quorvent::scripts::functionText::TextValue& to,
                                                   std::string_view sequenceName) {
    if (from.getTextFileName() != to.getTextFileName()) {
        return refuse("From and To TextValues must use the same file.", sequenceName);
    }
    const auto fromRow = from.getValue().asRecord();
    const auto toRow = to.getValue().asRecord();
    // A table that is not loaded gives no row to check.
    if (fromRow == nullptr || toRow == nullptr) {
        return refuse("From and To TextValues must both have a row.", sequenceName);
    }
    const std::string sequenceId = cell(*fromRow, sequenceIdColumn);
    // The identifiers are compared only when the first row has one; a first row without one
    // accepts any second row.
    if (!sequenceId.empty() && sequenceId != cell(*toRow, sequenceIdColumn)) {
        return refuse("From and To TextValues must have the same sequenceId.", sequenceName);
    }
    const double first = dialIndexOf(*fromRow);
    // Unlike in orderByDialIndex, an unreadable index is refused here: NaN would slip through the
    // comparison of the two ends below.
    if (std::isnan(first)) {
        return refuse(
            formatText("From dialIndex {} is not a valid dialog index.", inQuotes(cell(*fromRow, dialIndexColumn))),
            sequenceName);
    }
    const double second = dialIndexOf(*toRow);
    if (std::isnan(second)) {
        return refuse(
            formatText("To dialIndex {} is not a valid dialog index.", inQuotes(cell(*toRow, dialIndexColumn))),
            sequenceName);
    }
    // Equal indexes pass, giving a range of one line: 3 to 7 and 3 to 3 are accepted, 7 to 3 is
    // refused.
    if (first > second) {
        return refuse(formatText("From dialIndex \"{}\" is bigger than To dialIndex \"{}\".", first, second),
                      sequenceName);
    }
    return true;
}

} // namespace util
