#include "game/ui/TextsPopUp.h"

#include "game/Application.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/ui/util/TextFilter.h"
#include "platform/app/ScriptMarks.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/utils/Timeout.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/tools/assets/Clip.h"

#include <cmath>
#include <utility>

namespace ui {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::events::Event;
using platform::events::MouseEvent;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::components::Position2d;

TextsPopUp::TextsPopUp(std::vector<std::string> texts, Ended textsEnded, bool debugActivated)
    : m_texts(std::move(texts)),
      m_textsEnded(std::move(textsEnded)),
      m_debugActivated(debugActivated),
      m_skin(std::make_shared<platform::display::Sprite>()) {
    Monitoring::log(Criticality::info, "constructor", "texts");
    auto& graphics = m_skin->graphics();
    graphics.beginFill(0x000000, 0.001);
    graphics.drawRect(0, 0, Application::screenUtilityWidthLarge, Application::screenUtilityHeigth);
    graphics.endFill();
}

TextsPopUp::~TextsPopUp() {
    follow(false);
    if (m_tapDelay) {
        platform::utils::clearTimeout(*m_tapDelay);
    }
    m_skin->removeEventListener(MouseEvent::CLICK, {this, &TextsPopUp::onMouseClick});
    if (m_skin->parent() != nullptr) {
        m_skin->parent()->removeChild(m_skin.get());
    }
}

void TextsPopUp::setTextParam(double fontSize, std::uint32_t fontColor, bool showShadow) {
    m_fontSize = fontSize;
    m_fontColor = fontColor;
    m_showShadow = showShadow;
}

void TextsPopUp::setPositions(std::string topLeftName, std::string bottomRightName) {
    m_topLeftEntityName = std::move(topLeftName);
    m_bottomRightEntityName = std::move(bottomRightName);
}

void TextsPopUp::init() {
    m_textClip = quorvent::assets::Assets::global().getMovieClip<platform::display::MovieClip>(
        skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.textBlock");
    m_textField = quorvent::tools::assets::Clip::tf(m_textClip.get(), "content");
    if (m_textClip == nullptr || m_textField == nullptr) {
        return;
    }
    applyTextFormat();
    m_engine = Application::global == nullptr ? nullptr : Application::global->skerrowinEngine;
    if (m_engine != nullptr && m_engine->layerSystem != nullptr) {
        m_layer = m_engine->layerSystem->get(layerName);
    }
    m_displayTextIndex = 0;
    m_refreshingTextPos = false;
    if (m_engine != nullptr && m_engine->engine != nullptr) {
        m_topLeftEntity = m_engine->engine->getEntity(m_topLeftEntityName, false);
        m_bottomRightEntity = m_engine->engine->getEntity(m_bottomRightEntityName, false);
    }
}

void TextsPopUp::applyTextFormat() {
    auto format = m_textField->defaultTextFormat();
    format.size = m_fontSize;
    format.color = m_fontColor;
    m_textField->setDefaultTextFormat(format);
    if (!m_showShadow) {
        m_textField->setFilters({});
    }
    if (m_debugActivated) {
        m_textField->setBorder(true);
        m_textField->setBorderColor(0xFF0000);
    }
}

void TextsPopUp::open() {
    if (m_textClip == nullptr || m_textField == nullptr) {
        Monitoring::log(Criticality::error, "textPopup error - UI file cached by browser is probably outdated",
                        "texts");
        if (m_textsEnded) {
            std::exchange(m_textsEnded, nullptr)();
        }
        return;
    }
    if (m_topLeftEntity != nullptr && m_bottomRightEntity != nullptr && m_layer != nullptr &&
        m_layer->layer != nullptr) {
        m_layer->layer->addChild(m_skin);
        m_layer->refreshLocation();
        nextText();
        return;
    }
    if (m_layer == nullptr || m_layer->layer == nullptr) {
        Monitoring::log(Criticality::error, formatText("No layer {} to show texts on, skipping.", inQuotes(layerName)),
                        "texts");
    }
    if (m_topLeftEntity == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("Top Left Entity with name {} not found, skipping.", inQuotes(m_topLeftEntityName)),
                        "texts");
    }
    if (m_bottomRightEntity == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("Bottom Right Entity with name {} not found, skipping.", inQuotes(m_bottomRightEntityName)),
            "texts");
    }
    closeTexts();
}

bool TextsPopUp::placed(const quorvent::core::entity::Entity& corner, const char* which,
                        const std::string& name) const {
    if (corner.get<Position2d>() != nullptr) {
        return true;
    }
    Monitoring::log(Criticality::warning,
                    formatText("Can't display text correctly because {} entity {} doesn't have Position2d component.",
                               which, inQuotes(name)),
                    "popup", "texts");
    return false;
}

void TextsPopUp::nextText() {
    if (m_displayTextIndex < 0 || static_cast<std::size_t>(m_displayTextIndex) >= m_texts.size()) {
        closeTexts();
        return;
    }
    m_textField->setText(m_texts[static_cast<std::size_t>(m_displayTextIndex)]);
    if (!placed(*m_topLeftEntity, "top left", m_topLeftEntityName) ||
        !placed(*m_bottomRightEntity, "bottom right", m_bottomRightEntityName)) {
        closeTexts();
        return;
    }
    refreshPosition(true);
    follow(true);
    if (m_textClip->parent() == nullptr) {
        m_skin->addChild(m_textClip);
    }
    std::weak_ptr<TextsPopUp> self = weak_from_this();
    m_tapDelay = platform::utils::setTimeout(
        [self] {
            if (const auto alive = self.lock()) {
                alive->m_tapDelay.reset();
                alive->reactiveClick();
            }
        },
        tapDelayMs);
}

void TextsPopUp::reactiveClick() {
    m_skin->addEventListener(MouseEvent::CLICK, {this, &TextsPopUp::onMouseClick});
    platform::app::ScriptMarks::raise("text");
}

void TextsPopUp::onMouseClick(MouseEvent&) {
    m_skin->removeEventListener(MouseEvent::CLICK, {this, &TextsPopUp::onMouseClick});
    ++m_displayTextIndex;
    nextText();
}

void TextsPopUp::onFrame(Event&) {
    refreshPosition(false);
}

void TextsPopUp::follow(bool on) {
    if (on == m_refreshingTextPos) {
        return;
    }
    m_refreshingTextPos = on;
    if (on) {
        m_skin->addEventListener(Event::ENTER_FRAME, {this, &TextsPopUp::onFrame});
    } else {
        m_skin->removeEventListener(Event::ENTER_FRAME, {this, &TextsPopUp::onFrame});
    }
}

void TextsPopUp::refreshPosition(bool forced) {
    if (m_textClip == nullptr || m_topLeftEntity == nullptr || m_bottomRightEntity == nullptr) {
        return;
    }
    const auto topLeft = m_topLeftEntity->get<Position2d>();
    const auto bottomRight = m_bottomRightEntity->get<Position2d>();
    if (topLeft == nullptr || bottomRight == nullptr) {
        return;
    }
    const auto& tl = *topLeft->coords;
    const auto& br = *bottomRight->coords;
    const double boxWidth = br.x - tl.x;
    const double boxHeight = br.y - tl.y;
    m_textClip->setX(designLeft() + tl.x);
    m_textClip->setY(tl.y);
    auto& field = *m_textField;
    bool changed = false;
    if (std::abs(field.width() - boxWidth) >= changeThreshold) {
        field.setWidth(boxWidth);
        changed = true;
    }
    const double textHeight = field.textHeight();
    if (std::abs(field.height() - (textHeight + heightMargin)) >= changeThreshold) {
        field.setHeight(textHeight + heightMargin);
        changed = true;
    }
    const double y = (boxHeight - textHeight) * 0.5;
    if (std::abs(field.y() - y) >= changeThreshold) {
        field.setY(y);
        changed = true;
    }
    if (changed || forced) {
        ui::util::TextFilter::apply(&field);
    }
    if (m_debugActivated) {
        auto& graphics = m_textClip->graphics();
        graphics.clear();
        graphics.beginFill(0x00FF00, 0.5);
        graphics.drawRect(0, 0, boxWidth, boxHeight);
        graphics.endFill();
    }
}

double TextsPopUp::designLeft() const {
    const auto& container = m_layer != nullptr ? m_layer->layer : nullptr;
    if (container == nullptr || !m_layer->utilityWidth || container->scaleX() <= 0) {
        return 0;
    }
    return (*m_layer->utilityWidth / container->scaleX() - Application::screenUtilityWidth) / 2;
}

void TextsPopUp::closeTexts() {
    follow(false);
    close();
    if (m_textsEnded) {
        std::exchange(m_textsEnded, nullptr)();
    }
}

void TextsPopUp::close() {
    m_engine = nullptr;
    if (m_tapDelay) {
        platform::utils::clearTimeout(*m_tapDelay);
        m_tapDelay.reset();
    }
    m_skin->removeEventListener(MouseEvent::CLICK, {this, &TextsPopUp::onMouseClick});
    if (m_textClip != nullptr && m_textClip->parent() != nullptr) {
        m_textClip->parent()->removeChild(m_textClip.get());
    }
    m_textClip = nullptr;
    if (m_skin->parent() != nullptr) {
        m_skin->parent()->removeChild(m_skin.get());
    }
}

} // namespace ui
