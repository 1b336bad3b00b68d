#include "platform/Folders.h"

#include <cstdlib>

namespace platform {

namespace {
std::string& name() {
    static std::string applicationName = "quorvent";
    return applicationName;
}

std::filesystem::path& applicationFolder() {
    static std::filesystem::path folder;
    return folder;
}

// An environment variable as a path, ignored unless absolute (relative XDG paths are invalid).
std::filesystem::path absoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}
} // namespace

void Folders::setApplicationName(std::string applicationName) {
    name() = std::move(applicationName);
}

const std::string& Folders::applicationName() {
    return name();
}

std::filesystem::path Folders::base() {
    if (auto home = absoluteFromEnvironment("QUORVENT_HOME"); !home.empty()) {
        return home;
    }
    if (auto data = absoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) {
        return data / name();
    }
    if (auto home = absoluteFromEnvironment("HOME"); !home.empty()) {
        return home / ".local" / "share" / name();
    }
    return {};
}

std::filesystem::path Folders::documents() {
    if (auto home = absoluteFromEnvironment("QUORVENT_HOME"); !home.empty()) {
        return home / "documents";
    }
    // The user's documents, shared by every application: each keeps its files in a folder named after itself.
    if (auto documents = absoluteFromEnvironment("XDG_DOCUMENTS_DIR"); !documents.empty()) {
        return documents;
    }
    auto home = absoluteFromEnvironment("HOME");
    return home.empty() ? home : home / "Documents";
}

std::filesystem::path Folders::storage() {
    auto folder = base();
    return folder.empty() ? folder : folder / "storage";
}

void Folders::setApplication(std::filesystem::path folder) {
    applicationFolder() = std::move(folder);
}

std::filesystem::path Folders::application() {
    return applicationFolder();
}

} // namespace platform
