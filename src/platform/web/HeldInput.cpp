/*
 * Gathers input in order in a bounded list until take() empties it, and answers each look-up that
 * it drops.
 */
#include "platform/web/HeldInput.h"

#include <optional>
#include <utility>

namespace platform::web {

namespace {
bool isMove(const HeldInput::Entry& entry) {
    const auto* pointer = std::get_if<WebViewBackend::Pointer>(&entry);
    return pointer && pointer->type == WebViewBackend::Pointer::Type::moved;
}
} // namespace

void HeldInput::hold(Entry entry) {
    // Comes before the limit check, so a full list that ends in a move still follows the pointer.
    if (isMove(entry) && !m_entries.empty() && isMove(m_entries.back())) {
        m_entries.back() = std::move(entry);
        return;
    }
    if (m_entries.size() >= most) {
        if (auto* locate = std::get_if<Locate>(&entry)) {
            locate->done(std::nullopt, "the page's window does not show it");
        }
        return;
    }
    m_entries.push_back(std::move(entry));
}

std::vector<HeldInput::Entry> HeldInput::take() {
    return std::exchange(m_entries, {});
}

void HeldInput::drop() {
    // take() empties the list first, so an entry held from within a done call waits in the new
    // list and leaves this loop undisturbed.
    for (auto& entry : take()) {
        if (auto* locate = std::get_if<Locate>(&entry)) {
            locate->done(std::nullopt, "no page is open");
        }
    }
}

} // namespace platform::web
