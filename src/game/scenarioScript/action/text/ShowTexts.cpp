/*
 * Collects the strings to show from the given rows, hands them to a pop-up with its positions,
 * size, colour and shadow, and completes when the pop-up reports its end. executeSpecific sets the
 * pop-up up fully before init and open, and onTextsEnd is the callback that lets go of it and
 * dispatches completed. m_popUp keeps the pop-up alive between these two. Inputs 5 to 7 are
 * optional and have defaults.
 */
#include "game/scenarioScript/action/text/ShowTexts.h"

#include "game/ui/TextsPopUp.h"
#include "platform/MainLoop.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <utility>

namespace scenarioScript::action::text {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::functionText::TextValue;

namespace {

// Writes the log line and nothing else: the caller must return white itself.
void colourError(const std::string& colour, const std::string& error) {
    Monitoring::log(
        Criticality::error,
        formatText("Cannot parse {} to color : {}. Using default color #FFFFFF (white).", inQuotes(colour), error),
        "text");
}

} // namespace

ShowTexts::ShowTexts()
    : GameAction("ShowTexts", {"m_texts", "m_columnName", "m_topleftPosition", "m_bottomRightPosition", "m_textSize",
                               "m_showDebug", "m_textColor", "m_showShadow"}) {}

ShowTexts::~ShowTexts() = default;

void ShowTexts::executeSpecific() {
    // No pop-up exists yet on this path, so nothing else would tell the end of the action.
    if (!inputsGiven<0, 1, 2, 3, 4>()) {
        completed.dispatch();
        return;
    }
    const bool debug = input<5>() != nullptr && input<5>()->getValue().toTruth();
    auto texts = buildTexts(*input<0>(), input<1>()->getValue().toText());
    // The callback holds a plain this, so the action must still exist when the pop-up ends.
    m_popUp = std::make_shared<ui::TextsPopUp>(
        std::move(texts), [this] { onTextsEnd(); }, debug);
    m_popUp->setPositions(input<2>()->getValue().toText(), input<3>()->getValue().toText());
    const double size = input<4>()->getValue().toNumber();
    m_popUp->setTextParam(size, getColor(), shouldShowShadow());
    // The pop-up may end inside open; it stays until the end has been told.
    const auto popUp = m_popUp;
    popUp->init();
    popUp->open();
}

std::vector<std::string> ShowTexts::buildTexts(const std::vector<std::shared_ptr<TextValue>>& rows,
                                               const std::string& column) {
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        // The row is tested before getValue is called through it; a value that gives no record is
        // skipped in the same way.
        const auto record = row == nullptr ? nullptr : row->getValue().asRecord();
        if (record == nullptr) {
            continue;
        }
        const auto cell = record->find(column);
        // A null cell must go before toText, so that no text made out of null is shown.
        if (cell == record->end() || cell->second.isNull()) {
            continue;
        }
        std::string text = cell->second.toText();
        if (!text.empty()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

std::uint32_t ShowTexts::getColor() const {
    if (input<6>() == nullptr) {
        return white;
    }
    const auto colour = input<6>()->getValue().toNullableText();
    if (!colour) {
        colourError("null", "the colour has no value");
        return white;
    }
    if (!colour->starts_with("#")) {
        Monitoring::log(
            Criticality::error,
            formatText("Text color ({}) must start with a #, using default color #FFFFFF (white).", *colour), "text");
        return white;
    }
    std::string hexadecimal;
    // "#FF8000" becomes "0xFF8000", which parseInt reads as hexadecimal by its prefix: 16744448.
    for (const char c : *colour) {
        hexadecimal += c == '#' ? std::string("0x") : std::string(1, c);
    }
    const double value = platform::ecma::parseInt(hexadecimal);
    // A lone "#" gives NaN. It must be caught here, because toUint32 turns NaN into 0, which is
    // black and not the default white.
    if (std::isnan(value)) {
        colourError(*colour, "no hexadecimal digit after the #");
        return white;
    }
    return platform::ecma::toUint32(value);
}

bool ShowTexts::shouldShowShadow() const {
    // An absent input means on, while an absent debug input in executeSpecific means off.
    return input<7>() == nullptr || input<7>()->getValue().toTruth();
}

// The pop-up is given up before completed is dispatched, so a listener that runs this action again
// can store a new one without losing it here.
void ShowTexts::onTextsEnd() {
    // The pop-up is still inside its own call.
    if (m_popUp != nullptr) {
        platform::MainLoop::instance().releaseLater(std::move(m_popUp));
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::text
