#pragma once

#include "quorvent/assets/parser/IParser.h"
#include "quorvent/standard/scripts/parser/Fwd.h"

#include <memory>

namespace quorvent::standard::scripts::parser {

// Runs a module parser for the parsing system. A call runs the parser's wiring units (a trigger each, or
// at most maxCreateObjects bindings) back to back while what is left of the frame's allowance would still
// hold the longest of them; while the clock shows no unit reaching a millisecond, it is read only every few
// units, each counted as a millisecond. Creating the objects and filling the table, whose work grows with the
// module, take a call of their own.
class ModuleParserRunner : public assets::parser::IParser, public std::enable_shared_from_this<ModuleParserRunner> {
public:
    explicit ModuleParserRunner(std::shared_ptr<ModuleParser> parser);

    void parse(double seconds) override;
    bool isFinished() const override;
    double getProgress() const override;

private:
    std::shared_ptr<ModuleParser> m_parser;
};

} // namespace quorvent::standard::scripts::parser
