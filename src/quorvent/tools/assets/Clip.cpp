/*
 * Looks up a named direct child of a container and returns it as the requested display type. The
 * public functions differ only in the type they ask for and the wording used in the log; one
 * shared template does the search, the cast and the warning.
 */
#include "quorvent/tools/assets/Clip.h"

#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "platform/text/TextField.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <string>

namespace quorvent::tools::assets {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;
using platform::ecma::formatText;
using platform::text::TextField;

namespace {

template <class Wanted>
std::shared_ptr<Wanted> child(const DisplayObjectContainer* container, std::string_view name, std::string_view kind) {
    if (container == nullptr) {
        return nullptr;
    }
    // The result shares ownership of the child, so it stays alive for as long as the caller holds
    // it.
    const std::shared_ptr<DisplayObject> found = container->getChildByName(name);
    // A missing child returns quietly here, so the warning below is kept for a child that exists
    // but has another type.
    if (found == nullptr) {
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<Wanted>(found);
    if (typed == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    formatText("Child \"{}\" of \"{}\" is not a {}.", name, container->name(), kind),
                                    "clip");
    }
    return typed;
}

} // namespace

std::shared_ptr<DisplayObject> Clip::display(const DisplayObjectContainer* container, std::string_view name) {
    // The cast to the base type succeeds for whatever child is found, so this form logs nothing.
    return child<DisplayObject>(container, name, "display object");
}

std::shared_ptr<DisplayObjectContainer> Clip::doc(const DisplayObjectContainer* container, std::string_view name) {
    return child<DisplayObjectContainer>(container, name, "display container");
}

std::shared_ptr<TextField> Clip::tf(const DisplayObjectContainer* container, std::string_view name) {
    return child<TextField>(container, name, "text field");
}

std::shared_ptr<MovieClip> Clip::mc(const DisplayObjectContainer* container, std::string_view name) {
    return child<MovieClip>(container, name, "movie clip");
}

} // namespace quorvent::tools::assets
