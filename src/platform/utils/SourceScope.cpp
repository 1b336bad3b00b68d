#include "platform/utils/SourceScope.h"

#include "platform/utils/SourceText.h"

#include <fmt/format.h>

#include <cstddef>

namespace platform::utils {

namespace {
// Documents are read on the main thread; a reader on another thread sees no scope of it.
thread_local const SourceScope* innermost = nullptr;
} // namespace

SourceScope::SourceScope(const pugi::xml_document& document, const SourceText* source)
    : m_document(document), m_source(source), m_outer(innermost) {
    innermost = this;
}

SourceScope::~SourceScope() {
    innermost = m_outer;
}

std::string SourceScope::where(const pugi::xml_node& node) {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) {
        return "";
    }
    const SourceScope* scope = innermost;
    if (scope != nullptr && scope->m_source != nullptr && node.root() == scope->m_document) {
        return fmt::format(" (in {})", scope->m_source->where(offset));
    }
    return fmt::format(" (at byte {})", offset);
}

} // namespace platform::utils
