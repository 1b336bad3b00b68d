#pragma once

#include "platform/utils/Fwd.h"

#include <pugixml.hpp>

#include <string>

namespace platform::utils {

// While it lives, tells which file the nodes of one XML document were read from, so that the reading functions
// deep below name the file and line of what they find wrong without carrying the file along. Scopes nest; the
// innermost holds.
class SourceScope {
public:
    SourceScope(const pugi::xml_document& document, const SourceText* source);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

    // Where the node stands, to follow a message: " (in \"a.level\", line 3, column 7)" for a node of the
    // document in scope, " (at byte 120)" for another one, nothing when not known.
    static std::string where(const pugi::xml_node& node);

private:
    const pugi::xml_document& m_document;
    const SourceText* m_source;
    const SourceScope* m_outer;
};

} // namespace platform::utils
