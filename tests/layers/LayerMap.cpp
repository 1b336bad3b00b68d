#include "layers/LayerMap.h"

#include <utility>

namespace layers {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

LayerMap::LayerMap(std::vector<LayerFolder> folders, std::vector<Allowance> allowances)
    : m_folders(std::move(folders)), m_allowances(std::move(allowances)) {}

// The layer map of docs/design.md. Keep the two in step.
const LayerMap& LayerMap::project() {
    static const LayerMap map(
        {
            {"platform/", 0},
            {"quorvent/signals/", 1},
            {"quorvent/monitoring/", 1},
            {"quorvent/version/", 1},
            {"quorvent/tools/", 1},
            {"quorvent/core/", 2},
            {"quorvent/assets/", 3},
            {"quorvent/standard/loading/", 3},
            {"quorvent/standard/file/", 3},
            {"quorvent/display/", 4},
            {"quorvent/standard/", 4},
            {"quorvent/gui/", 4},
            {"quorvent/iso/model/", 5},
            {"quorvent/iso/", 6},
            {"quorvent/scripts/", 7},
            {"quorvent/standard/scripts/", 7},
            // The game's inner layers: services, screens, web views and game utilities, scenario actions,
            // and the application at the top.
            {"game/tracker/", 8},
            {"game/net/", 8},
            {"game/data/", 8},
            {"game/item/", 8},
            {"game/dialog/", 8},
            {"game/skerrowin/", 9},
            {"game/ui/", 9},
            {"game/hud/", 9},
            {"game/web/", 10},
            {"game/util/", 10},
            {"game/scenarioScript/", 11},
            {"game/", 12},
        },
        {
            // Clicking the ground sends a walker along its Path; the node pairing the two belongs to the
            // interaction system.
            {"walker path", "quorvent/standard/interaction/nodes/PointerMovementNode.",
             "quorvent/iso/motion/components/"},
            // The progress of every load is shown on the loading screen the system is given (its interface).
            {"loading screen", "quorvent/standard/loading/ProgressSystem.", "quorvent/gui/loadingscreen/"},
            // A model's frames come in animations, and a model's library keeps the depth maps, layer stacks
            // and composed models that the composition types describe: models and these two packages use
            // each other.
            {"model animations", "quorvent/iso/model/", "quorvent/iso/animation/"},
            {"model compositions", "quorvent/iso/model/", "quorvent/iso/composition/"},
            // The engine assembly makes one of every system, the script system among them, and starts the
            // new scene's module once a scene change has loaded.
            {"engine assembly", "quorvent/iso/IsoEsm.", "quorvent/standard/scripts/"},
            // Every part of the game reaches the engine assembly and the run's objects through the
            // application's record, whose header names the game's types only ahead.
            {"application record", "game/", "game/Application."},
            // The learning platform's externs fill the scenario's extern variables, which are script values
            // of the game: lists of points of interest, mini-games and their mixed value.
            {"externs values", "game/util/ExternsJsonReader.", "game/scenarioScript/"},
        });
    return map;
}

const LayerFolder* LayerMap::folderOf(std::string_view path) const {
    const LayerFolder* found = nullptr;
    for (const LayerFolder& folder : m_folders) {
        if (startsWith(path, folder.folder) && (found == nullptr || folder.folder.size() > found->folder.size())) {
            found = &folder;
        }
    }
    return found;
}

const Allowance* LayerMap::allowanceFor(std::string_view from, std::string_view to) const {
    for (const Allowance& allowance : m_allowances) {
        if (startsWith(from, allowance.from) && startsWith(to, allowance.to)) {
            return &allowance;
        }
    }
    return nullptr;
}

} // namespace layers
