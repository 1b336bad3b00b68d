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
            // The runtime's inner floors: plain readings and values, the loop and clock at its top, events, the
            // helpers and files over them, the display list, text, the desktop, networking, the browser, the
            // media (sound, the web view) and the application's window and input at the top.
            {"platform/ecma/", 0},
            {"platform/geom/", 0},
            {"platform/system/", 0},
            {"platform/amf/", 0},
            {"platform/", 1},
            {"platform/events/", 2},
            {"platform/crypto/", 2},
            {"platform/utils/", 3},
            {"platform/filesystem/", 3},
            {"platform/ui/", 3},
            {"platform/display/", 4},
            {"platform/filters/", 4},
            {"platform/imaging/", 4},
            {"platform/sensors/", 4},
            {"platform/text/", 5},
            {"platform/desktop/", 6},
            {"platform/net/", 7},
            {"platform/web/", 8},
            {"platform/media/", 9},
            {"platform/app/", 10},
            {"quorvent/signals/", 11},
            {"quorvent/monitoring/", 11},
            {"quorvent/version/", 11},
            {"quorvent/tools/", 11},
            {"quorvent/core/", 12},
            {"quorvent/assets/", 13},
            {"quorvent/standard/loading/", 13},
            {"quorvent/standard/file/", 13},
            {"quorvent/display/", 14},
            {"quorvent/standard/", 14},
            {"quorvent/gui/", 15},
            // The debug tools: the debug system's keys and collector, its panels and the statistics charts.
            {"quorvent/standard/debug/", 16},
            {"quorvent/gui/debug/", 16},
            {"quorvent/gui/stats/", 16},
            {"quorvent/iso/model/", 17},
            {"quorvent/iso/", 18},
            {"quorvent/scripts/", 19},
            {"quorvent/standard/scripts/", 19},
            // The game's inner layers: services, screens, web views and game utilities, scenario actions,
            // and the application at the top.
            {"game/tracker/", 20},
            {"game/net/", 20},
            {"game/data/", 20},
            {"game/item/", 20},
            {"game/dialog/", 20},
            {"game/skerrowin/", 21},
            {"game/ui/", 21},
            {"game/hud/", 21},
            {"game/web/", 22},
            {"game/util/", 22},
            {"game/scenarioScript/", 23},
            {"game/", 24},
        },
        {
            // Math.random draws from the runtime's random source.
            {"Math.random", "platform/ecma/MathRandom.", "platform/Random."},
            // A shared object keeps its data as JSON.
            {"shared object data", "platform/SharedObject.", "platform/utils/ShallowJson."},
            // A mouse event names the display objects it concerns, ahead.
            {"mouse event objects", "platform/events/MouseEvent.", "platform/display/Fwd."},
            // A location event carries the sensor's fix.
            {"location fix", "platform/events/GeolocationEvent.", "platform/sensors/LocationFix."},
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
            // Display objects hold their filters, which draw into bitmaps of the display list.
            {"display filters", "platform/display/", "platform/filters/"},
            // The display list's loader decodes images into the bitmaps the decoders make.
            {"image decoding", "platform/display/", "platform/imaging/"},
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
