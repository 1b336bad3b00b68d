#include "platform/web/HeldInput.h"

#include <utility>

namespace platform::web {

namespace {
bool isMove(const HeldInput::Input& input) {
    const auto* pointer = std::get_if<WebViewBackend::Pointer>(&input);
    return pointer && pointer->type == WebViewBackend::Pointer::Type::moved;
}
} // namespace

bool HeldInput::hold(Input input) {
    if (!m_held.empty() && isMove(m_held.back()) && isMove(input)) {
        m_held.back() = std::move(input);
        return true;
    }
    if (m_held.size() >= bound) {
        return std::exchange(m_lettingGo, true);
    }
    m_held.push_back(std::move(input));
    return true;
}

std::vector<HeldInput::Input> HeldInput::release() {
    m_lettingGo = false;
    return std::exchange(m_held, {});
}

} // namespace platform::web
