/*
 * Takes text and CDATA from their parsed value, since printing would bring back escapes or the
 * CDATA wrapper; other nodes are serialized.
 */
#include "quorvent/tools/file/XmlContent.h"

#include <sstream>

namespace quorvent::tools::file {

std::string XmlContent::text(const pugi::xml_node& content) {
    if (content.type() == pugi::node_pcdata || content.type() == pugi::node_cdata) {
        return content.value();
    }
    std::ostringstream printed;
    content.print(printed, "", pugi::format_raw);
    return printed.str();
}

} // namespace quorvent::tools::file
