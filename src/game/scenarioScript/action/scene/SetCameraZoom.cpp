/*
 * Evaluates the zoom input and, when it is above 0, applies it to the application's limits and
 * then to the camera; a missing camera, a missing input or a refused value leaves both unchanged.
 */
#include "game/scenarioScript/action/scene/SetCameraZoom.h"

#include "game/Application.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"

namespace scenarioScript::action::scene {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

SetCameraZoom::SetCameraZoom() : GameAction("SetCameraZoom", {"m_zoomVal"}) {}

void SetCameraZoom::executeSpecific() {
    const auto& camera = Application::global->skerrowinEngine->cam;
    if (camera == nullptr) {
        Monitoring::log(Criticality::error, "Camera doesn't exists. SetCameraZoom ignored.", "script", "entity");
    } else if (inputsGiven()) {
        const double zoom = input<0>()->getValue().toNumber();
        // NaN fails this comparison too, so it is refused along with 0 and negative values.
        if (zoom > 0) {
            // Equal limits, such as 1.5 and 1.5, leave no range to zoom in. They are set first, so
            // the previous limits no longer apply when the scale changes.
            Application::global->setZoomLimits(zoom, zoom);
            camera->setZoomScale(zoom, true);
        } else {
            Monitoring::log(Criticality::info,
                            platform::ecma::formatText("Camera can't use a zoom of {}. SetCameraZoom ignored.",
                                                       platform::ecma::inQuotes(platform::ecma::numberToString(zoom))),
                            "script", "entity");
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::scene
