#pragma once

#include "game/scenarioScript/GameAction.h"
#include "game/ui/Fwd.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/scripts/functionText/TextValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scenarioScript::action::text {

// Shows the texts of one column of text-table rows, one per tap, in a box of the scene between two named
// entities, and completes after the last one. Optional: the debug display (off), the colour as "#RRGGBB"
// (white; a colour that cannot be read is logged and white) and the shadow (on).
class ShowTexts
    : public GameAction<
          ArrayOf<quorvent::scripts::functionText::TextValue>, quorvent::scripts::functionString::StringFunction,
          quorvent::scripts::functionString::StringFunction, quorvent::scripts::functionString::StringFunction,
          quorvent::scripts::functionFloat::FloatFunction, quorvent::scripts::functionBool::BoolFunction,
          quorvent::scripts::functionString::StringFunction, quorvent::scripts::functionBool::BoolFunction> {
public:
    static constexpr std::uint32_t white = 0xFFFFFF;

    ShowTexts();
    ~ShowTexts() override;

    // The non-empty cells of the column, row by row; rows that are null or lack the column give nothing.
    static std::vector<std::string> buildTexts(
        const std::vector<std::shared_ptr<quorvent::scripts::functionText::TextValue>>& rows,
        const std::string& column);
    [[nodiscard]] std::uint32_t getColor() const;
    [[nodiscard]] bool shouldShowShadow() const;
    void onTextsEnd();

    // The pop-up of the run under way, or null.
    [[nodiscard]] const std::shared_ptr<ui::TextsPopUp>& popUp() const { return m_popUp; }

protected:
    void executeSpecific() override;

private:
    std::shared_ptr<ui::TextsPopUp> m_popUp;
};

} // namespace scenarioScript::action::text
