#include "game/Main.h"

#include "game/Application.h"
#include "platform/display/Stage.h"
#include "platform/filters/GlowFilter.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/version/Version.h"

std::weak_ptr<platform::text::TextField> Main::version;

std::shared_ptr<Application> Main::main(platform::display::Stage& stage) {
    auto application = std::make_shared<Application>();
    stage.addChild(application);
    createVersion(stage);
    placeVersion(*application);
    if (application->skerrowinEngine != nullptr && application->skerrowinEngine->layerSystem != nullptr) {
        application->skerrowinEngine->layerSystem->postResizeSign.add([weak = std::weak_ptr<Application>(application)] {
            if (const auto alive = weak.lock()) {
                placeVersion(*alive);
            }
        });
    }
    return application;
}

void Main::placeVersion(const Application& application) {
    const auto label = version.lock();
    const auto frame = application.sceneFrame();
    if (label == nullptr || !frame || frame->height <= 0) {
        return;
    }
    const double scale = frame->height / Application::screenUtilityHeigth;
    label->setScaleX(scale);
    label->setScaleY(scale);
    label->setWidth(frame->width / scale);
    label->setX(frame->x);
    label->setY(frame->y + versionY * scale);
}

void Main::createVersion(platform::display::Stage& stage) {
    const auto& current = quorvent::version::Version::getVersion();
    auto label = std::make_shared<platform::text::TextField>();
    label->setText(current.getVersion() + " - " + current.buildDate);
    label->setAutoSize(platform::text::TextFieldAutoSize::left);
    label->setMouseEnabled(false);
    label->setMouseWheelEnabled(false);
    label->setWidth(stage.stageWidth());
    label->setY(versionY);
    label->setTextColor(0xFF0000);
    // A hard, narrow halo: an outline rather than a glow.
    label->setFilters({std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1.0, 2.0, 2.0, 8.0)});
    stage.addChild(label);
    version = label;
}
