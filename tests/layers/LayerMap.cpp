#include "layers/LayerMap.h"

#include <utility>

namespace layers {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

LayerMap::LayerMap(std::vector<LayerFolder> folders, std::vector<Allowance> allowances,
                   std::vector<SiblingPair> siblingPairs)
    : m_folders(std::move(folders)), m_allowances(std::move(allowances)), m_siblingPairs(std::move(siblingPairs)) {}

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
            {"quorvent/gui/", 5},
            // The debug tools: the debug system's keys and collector, its panels and the statistics charts.
            {"quorvent/standard/debug/", 6},
            {"quorvent/gui/debug/", 6},
            {"quorvent/gui/stats/", 6},
            {"quorvent/iso/model/", 7},
            {"quorvent/iso/", 8},
            {"quorvent/scripts/", 9},
            {"quorvent/standard/scripts/", 9},
            // The game's inner layers: services, screens, web views and game utilities, scenario actions,
            // and the application at the top.
            {"game/tracker/", 10},
            {"game/net/", 10},
            {"game/data/", 10},
            {"game/item/", 10},
            {"game/dialog/", 10},
            {"game/skerrowin/", 11},
            {"game/ui/", 11},
            {"game/hud/", 11},
            {"game/web/", 12},
            {"game/util/", 12},
            {"game/scenarioScript/", 13},
            {"game/", 14},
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
        },
        {
            // Signals take their slots from the pools' slab allocator; the frame clock announces its ticks by
            // signal.
            {"engine core helpers", "quorvent/signals/", "quorvent/tools/"},
            // The asset store's loader factory makes the loading package's loaders and parsers, which keep
            // what they load in the store.
            {"assets and loading", "quorvent/assets/", "quorvent/standard/loading/"},
            // The device cache keeps its hash index as a CSV table; the text tables' loaders are the store's.
            {"assets and data files", "quorvent/assets/", "quorvent/standard/file/"},
            // The script vocabulary and the runtime that parses and runs it: actions report to their module,
            // which holds them.
            {"script engine", "quorvent/scripts/", "quorvent/standard/scripts/"},
            // The debug system shows its collector in the debug panels, which read the debug actions' keys.
            {"debug tools", "quorvent/standard/debug/", "quorvent/gui/debug/"},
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

const SiblingPair* LayerMap::siblingPairOf(std::string_view a, std::string_view b) const {
    for (const SiblingPair& pair : m_siblingPairs) {
        if ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a)) {
            return &pair;
        }
    }
    return nullptr;
}

} // namespace layers
