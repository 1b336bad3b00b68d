#include "game/hud/components/impl/CoordHud.h"

#include "game/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberToString.h"
#include "platform/text/TextField.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/interaction/nodes/InteractiveNode.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/assets/Clip.h"

#include <string>

namespace hud::components::impl {

namespace {

constexpr double stripWidth = 300;
constexpr double stripHeight = 30;

} // namespace

CoordHud::CoordHud()
    : HudElement("coords", createSkin(), quorvent::standard::layer::utils::Anchor::botLeft(), nullptr),
      m_txtField(quorvent::tools::assets::Clip::tf(skin.get(), "coords")) {}

std::shared_ptr<platform::display::MovieClip> CoordHud::createSkin() {
    auto clip = std::make_shared<platform::display::MovieClip>();
    auto background = std::make_shared<platform::display::Sprite>();
    background->graphics().beginFill(0x000000, 0.5);
    background->graphics().drawRect(0, 0, stripWidth, stripHeight);
    background->graphics().endFill();
    background->setY(-stripHeight);
    auto field = std::make_shared<platform::text::TextField>();
    field->setName("coords");
    field->setWidth(stripWidth);
    field->setHeight(stripHeight);
    field->setTextColor(0xFFFFFF);
    field->setY(-stripHeight);
    clip->addChild(background);
    clip->addChild(field);
    return clip;
}

void CoordHud::update(double) {
    const auto* application = Application::global;
    if (m_txtField == nullptr || application == nullptr || application->skerrowinEngine == nullptr ||
        application->skerrowinEngine->interactionSystem == nullptr) {
        return;
    }
    const auto& interaction = *application->skerrowinEngine->interactionSystem;
    const auto& pointer = *interaction.getScenePointer();
    std::string text;
    if (pointer.isOnScene) {
        text = "x : " + convertFloat(pointer.data->x) + "; y = " + convertFloat(pointer.data->y);
        if (const auto* pointed = interaction.getPointedNode()) {
            text += " - " + pointed->entity->name();
        }
    }
    m_txtField->setText(text);
}

std::string CoordHud::convertFloat(double value) {
    return platform::ecma::numberToString(platform::ecma::toInt32(value * 1000) * 0.001);
}

} // namespace hud::components::impl
