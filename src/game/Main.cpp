#include "game/Main.h"

#include "game/Application.h"
#include "platform/display/Stage.h"
#include "platform/filters/GlowFilter.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "quorvent/version/Version.h"

std::weak_ptr<platform::text::TextField> Main::version;

std::shared_ptr<Application> Main::main(platform::display::Stage& stage) {
    auto application = std::make_shared<Application>();
    stage.addChild(application);
    createVersion(stage);
    return application;
}

void Main::createVersion(platform::display::Stage& stage) {
    const auto& current = quorvent::version::Version::getVersion();
    auto label = std::make_shared<platform::text::TextField>();
    label->setText(current.getVersion() + " - " + current.buildDate);
    label->setAutoSize(platform::text::TextFieldAutoSize::left);
    label->setMouseEnabled(false);
    label->setMouseWheelEnabled(false);
    label->setWidth(stage.stageWidth());
    label->setY(60);
    label->setTextColor(0xFF0000);
    // A hard, narrow halo: an outline rather than a glow.
    label->setFilters({std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1.0, 2.0, 2.0, 8.0)});
    stage.addChild(label);
    version = label;
}
