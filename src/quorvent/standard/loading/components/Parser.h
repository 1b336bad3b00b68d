#pragma once

#include "quorvent/assets/parser/IParser.h"

#include <memory>

namespace quorvent::standard::loading::components {

// The parsing component: the work and whether it may run. The delayed forms are stored under this class
// too (`entity->add<Parser>(delayed)`), since the parsing node looks the component up by it.
class Parser {
public:
    explicit Parser(std::shared_ptr<assets::parser::IParser> parser = nullptr, bool ready = false);
    virtual ~Parser() = default;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool ready;
    std::shared_ptr<assets::parser::IParser> parser;
};

} // namespace quorvent::standard::loading::components
