#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The application's folders. QUORVENT_HOME, when set, holds both (tests point it at a temporary folder);
// otherwise the storage folder lives under $XDG_DATA_HOME (or ~/.local/share) in a folder named after the
// application, and the documents folder is the user's ($XDG_DOCUMENTS_DIR, or ~/Documents), where the
// application keeps its files in a folder of its own name. An empty path means there is no usable folder
// (no home at all).
class Folders {
public:
    static void setApplicationName(std::string name);
    // "quorvent" until the program names itself; also the name the desktop knows the program by.
    static const std::string& applicationName();

    // Files the application leaves to the user (log files), shared with other applications.
    static std::filesystem::path documents();
    // Files the application keeps for itself between runs (cache, shared objects).
    static std::filesystem::path storage();

    // Files shipped with the application (configuration, assets), which relative addresses are loaded
    // from. Empty until the program sets it.
    static void setApplication(std::filesystem::path folder);
    static std::filesystem::path application();

private:
    static std::filesystem::path base();
};

} // namespace platform
