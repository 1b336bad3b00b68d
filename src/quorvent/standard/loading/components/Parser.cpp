#include "quorvent/standard/loading/components/Parser.h"

#include <utility>

namespace quorvent::standard::loading::components {

Parser::Parser(std::shared_ptr<assets::parser::IParser> parserValue, bool readyValue)
    : ready(readyValue), parser(std::move(parserValue)) {}

} // namespace quorvent::standard::loading::components
