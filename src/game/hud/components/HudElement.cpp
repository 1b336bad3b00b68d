#include "game/hud/components/HudElement.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "quorvent/standard/layer/utils/Anchor.h"

#include <utility>

namespace hud::components {

HudElement::HudElement(std::string pname, SkinPtr pskin, AnchorPtr anchor, AnchorPtr pivot)
    : skin(std::move(pskin)), name(std::move(pname)), m_pivot(std::move(pivot)), m_anchor(std::move(anchor)) {
    initDebugZone();
}

void HudElement::update(double) {}

void HudElement::show(bool visible) {
    if (skin != nullptr) {
        skin->setVisible(visible);
    }
}

void HudElement::setPivot(AnchorPtr pivot) {
    m_pivot = std::move(pivot);
    if (m_pivot != nullptr && skin != nullptr) {
        m_pivot->translate(skin.get(), skin->width(), skin->height(), true);
    }
}

void HudElement::setAnchor(AnchorPtr anchor) {
    m_anchor = std::move(anchor);
    if (skin != nullptr && skin->parent() != nullptr && m_anchor != nullptr) {
        relocate(skin->parent()->width(), skin->parent()->height());
    }
}

void HudElement::relocate(double width, double height) {
    if (skin == nullptr) {
        return;
    }
    if (m_anchor != nullptr) {
        m_anchor->relocate(skin.get(), width, height);
    }
    if (m_pivot != nullptr) {
        m_pivot->translate(skin.get(), skin->width(), skin->height(), true);
    }
}

void HudElement::active(bool enabled) {
    if (skin != nullptr) {
        skin->setMouseChildren(enabled);
        skin->setMouseEnabled(enabled);
    }
}

void HudElement::initDebugZone() {
    if (skin == nullptr) {
        return;
    }
    m_debugZone = std::make_shared<platform::display::Sprite>();
    m_debugZone->setName(debugZoneName);
    auto& graphics = m_debugZone->graphics();
    graphics.beginFill(0xFF0000, 0.3);
    graphics.drawRect(0, 0, skin->width(), skin->height());
    graphics.endFill();
    m_debugZone->setVisible(false);
    skin->addChild(m_debugZone);
}

} // namespace hud::components
