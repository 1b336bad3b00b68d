#pragma once

#include "quorvent/tools/factory/Fwd.h"

#include <string>

namespace skerrowin::fla {

// The interface symbols, each under its dotted class name ("skerrowin.fla.dialogBulle"), made as movie clips.
class SymbolClasses {
public:
    SymbolClasses() = delete;

    static void registerAll(quorvent::tools::factory::ClassRegistry& registry);
    // The library name the screens pass when they ask for a symbol: the configuration's "gui-file", empty
    // without one. It takes no part in finding the symbol.
    static std::string libraryName();
};

} // namespace skerrowin::fla
