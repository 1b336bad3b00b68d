/*
 * Stores values as AMF3 files in a confined folder, with the hash index and the source marks in
 * confined folders of their own. Construction first settles whether the cache fits the
 * application's content build, and only then loads the index. A successful store or deletePath
 * drops the path's source mark and, with hashing on, rewrites the index file at once. When there
 * is no application storage folder the folder members stay empty, and operations report failure or
 * nothing found. Failures are logged, not thrown by the code here.
 */
#include "quorvent/assets/storage/impl/MobileProtocol.h"

#include "platform/Folders.h"
#include "platform/amf/Amf3.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/storage/SourceMark.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace quorvent::assets::storage::impl {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::amf::Amf3;
using platform::amf::Amf3Value;
using platform::ecma::formatText;
using platform::filesystem::ConfinedFolder;
using platform::filesystem::File;

namespace {
// Without an application storage folder the result is empty, and confined passes that emptiness
// on, so each folder member has to be tested before use.
std::optional<File> storageFolder(std::string_view name) {
    auto storage = File::applicationStorageDirectory();
    if (!storage) {
        return std::nullopt;
    }
    return File(storage->nativePath() / name);
}

std::optional<ConfinedFolder> confined(const std::optional<File>& folder) {
    return folder ? std::optional(ConfinedFolder(folder->nativePath())) : std::nullopt;
}

// The identifier of the application's content build, its first line; none without one.
std::optional<std::string> applicationContentBuild() {
    // An identifier is short; anything longer is not one.
    constexpr std::size_t maxLength = 128;
    const std::filesystem::path folder = platform::Folders::application();
    if (folder.empty()) {
        return std::nullopt;
    }
    // Only the first line counts. A missing file, an empty first line or one of 129 characters or
    // more gives no identifier, and the cache is then kept as it is.
    std::ifstream file(folder / MobileProtocol::contentBuildName);
    std::string line;
    if (!file || !std::getline(file, line) || line.empty() || line.size() > maxLength) {
        return std::nullopt;
    }
    return line;
}
} // namespace

// Members are initialised in the order of their declaration, which puts m_appStorageDir ahead of
// m_entries, built from it. The hash manager receives this before the folders exist, which works
// because its constructor does not call back.
MobileProtocol::MobileProtocol(bool useHash)
    : m_filesHashManager(useHash ? std::make_unique<StorageHashManager>(this) : nullptr),
      m_appStorageDir(storageFolder(folderName)),
      m_entries(confined(m_appStorageDir)),
      m_index(confined(storageFolder(indexFolderName))),
      m_sources(confined(storageFolder(sourcesFolderName))) {
    // Comes before init, so that the index is read only after a cache of another build has been
    // emptied. init reads through getStoredIndex and so needs m_index to be set up already.
    belongToContentBuild();
    if (m_filesHashManager) {
        m_filesHashManager->init();
    }
}

// Sizes add up through the recursion: a 100-byte file beside a subfolder holding a 50-byte file
// gives 150. A file whose size cannot be read counts as 0, and a negative depth is treated as 0
// for the indent.
double MobileProtocol::traceDir(const File& folder, std::int32_t depth) const {
    const std::string indent(static_cast<std::size_t>(std::max(depth, 0)), '-');
    Monitoring::log(Criticality::verbose, formatText("{} directory {}", indent, folder.name()), "mobile", "directory");
    double total = 0;
    for (const File& entry : folder.getDirectoryListing()) {
        // Tested before isDirectory, so that a link to a parent folder cannot make the recursion
        // endless.
        if (entry.isSymbolicLink()) {
            Monitoring::log(Criticality::verbose, formatText("{}- link {}", indent, entry.name()), "mobile",
                            "directory");
            continue;
        }
        if (entry.isDirectory()) {
            total += traceDir(entry, depth + 1);
            continue;
        }
        const double size = static_cast<double>(entry.size().value_or(0));
        Monitoring::log(Criticality::verbose, formatText("{}- file {} (size : {})", indent, entry.name(), size),
                        "mobile", "directory");
        total += size;
    }
    return total;
}

// Needs a hash manager, which store and deletePath check for before calling. The table is rebuilt
// from the map first, since the text written comes from the table; the whole index is rewritten on
// each call.
void MobileProtocol::storeHash() {
    m_filesHashManager->prepareFilesHashData();
    std::string error;
    const std::string& name = m_filesHashManager->getStorageFileName();
    if (!m_index || !write(*m_index, name, m_filesHashManager->getFilesHashData(), error)) {
        Monitoring::log(Criticality::error, formatText("ERROR on writing hash file \"{}\".", name), "storage", "write",
                        "file");
    }
}

bool MobileProtocol::store(std::string_view path, const platform::amf::Amf3Value& data, bool skipHash) {
    // An excluded path counts as success, yet nothing is touched: a copy stored before the
    // exclusion stays, with its mark and digest.
    if (excluded(path)) {
        return true;
    }
    // This text is what gets logged when there is no folder, because write is then skipped and
    // cannot set a reason.
    std::string error = "no application storage folder";
    if (!m_entries || !write(*m_entries, path, data, error)) {
        Monitoring::log(Criticality::error, formatText("ERROR on writing file : {} - {}", path, error), "storage",
                        "write", "file");
        return false;
    }
    Monitoring::log(Criticality::info, formatText("file \"{}\" stored !", path), "storage", "write", "file");
    // The old mark describes the source of the replaced copy. Since every successful store removes
    // it, noteSourceMark has to be called after store, not before.
    forgetSourceMark(path);
    if (!skipHash && m_filesHashManager) {
        m_filesHashManager->addHash(path, data);
        storeHash();
    }
    return true;
}

void MobileProtocol::stopBatchStore() {
    batchEnded.dispatch();
}

// Values are written at once whether or not a batch is running, so there is nothing to prepare; a
// batch shows only in the signal at its end.
void MobileProtocol::startBatchStore() {}

bool MobileProtocol::isStored(std::string_view path) const {
    // Only a file is a cached value; a folder of that name holds other entries.
    return m_entries && m_entries->isFile(path);
}

std::optional<Amf3Value> MobileProtocol::getStored(std::string_view path) {
    std::string error = "no application storage folder";
    auto value = m_entries ? read(*m_entries, path, error) : std::nullopt;
    if (!value) {
        Monitoring::log(Criticality::error, formatText("ERROR on reading file : {} - {}", path, error), "storage",
                        "read", "file");
    }
    return value;
}

std::optional<Amf3Value> MobileProtocol::getStoredIndex(std::string_view name) {
    // An absent index is normal, as on a first run, so it returns quietly; only a file that exists
    // and cannot be read is logged.
    if (!m_index || !m_index->isFile(name)) {
        return std::nullopt;
    }
    std::string error;
    auto value = read(*m_index, name, error);
    if (!value) {
        Monitoring::log(Criticality::error, formatText("ERROR on reading hash file \"{}\" - {}", name, error),
                        "storage", "read", "file");
    }
    return value;
}

StorageHashManager* MobileProtocol::getHashManager() {
    return m_filesHashManager.get();
}

// Paths are compared as exact text. Adding checks for an existing entry first, so each path is
// held at most once and a single erase is enough to lift an exclusion.
void MobileProtocol::exclude(std::string_view path, bool add) {
    auto found = std::find(m_excludedResources.begin(), m_excludedResources.end(), path);
    if (add && found == m_excludedResources.end()) {
        m_excludedResources.emplace_back(path);
    } else if (!add && found != m_excludedResources.end()) {
        m_excludedResources.erase(found);
    }
}

void MobileProtocol::belongToContentBuild() {
    const std::optional<std::string> build = applicationContentBuild();
    if (!build || !m_entries || !m_index) {
        return;
    }
    std::string error;
    const auto kept = m_index->read(contentBuildName, error);
    // The comparison is exact: with "42" in the application and "42" noted, the cache is kept;
    // with "41" noted, or no readable note, it is emptied.
    if (kept && std::string(kept->begin(), kept->end()) == *build) {
        return;
    }
    // A cache that names no build was made before builds were noted: it is emptied all the same.
    if (kept) {
        Monitoring::log(Criticality::info,
                        formatText("The device cache belongs to another content build than {}: it starts empty",
                                   platform::ecma::inQuotes(*build)),
                        "mobileprotocol");
    }
    // The cache is emptied before the new build is noted. If the run ends between the two steps,
    // the old note remains and the next start empties the cache again; in the reverse order old
    // files would pass as belonging to the new build.
    deleteAll();
    if (!m_index->write(contentBuildName,
                        std::span(reinterpret_cast<const std::uint8_t*>(build->data()), build->size()), error,
                        ConfinedFolder::Durability::light)) {
        Monitoring::log(Criticality::error, formatText("Error on writing file : {} - {}", contentBuildName, error),
                        "mobileprotocol");
    }
}

void MobileProtocol::deleteAll() {
    std::string error;
    // A folder that cannot be emptied is logged and the remaining steps still run. The index
    // folder is not emptied as a whole, since it also holds the content build note; only the hash
    // file is removed from it.
    for (const auto* folder : {&m_entries, &m_sources}) {
        if (*folder && !(*folder)->removeContents(error)) {
            Monitoring::log(Criticality::error, formatText("Error on deleting file : {}", error), "mobileprotocol");
        }
    }
    // An index kept in memory or on disk would bring the old entries back.
    if (m_filesHashManager) {
        m_filesHashManager->clear();
        if (m_index && !m_index->remove(m_filesHashManager->getStorageFileName(), error)) {
            Monitoring::log(Criticality::error, formatText("Error on deleting file : {}", error), "mobileprotocol");
        }
    }
}

void MobileProtocol::deletePath(std::string_view path) {
    std::string error;
    // accepts fails when m_entries is empty, so the short circuit also guards the access to
    // m_entries that follows. After a failed removal the mark and the digest are kept along with
    // the entry.
    if (!accepts(path, error) || !m_entries->remove(path, error)) {
        Monitoring::log(Criticality::error, formatText("Error on deleting file : {} - {}", path, error),
                        "mobileprotocol");
        return;
    }
    forgetSourceMark(path);
    if (m_filesHashManager) {
        m_filesHashManager->removeHash(path);
        storeHash();
    }
}

std::optional<std::string> MobileProtocol::sourceMark(std::string_view path) const {
    std::string error;
    // The isFile test makes a copy without a mark an ordinary case that yields none. The read is
    // given the same length limit that SourceMark::of applies to the marks it makes.
    const auto bytes =
        m_sources && m_sources->isFile(path) ? m_sources->read(path, error, SourceMark::maxLength) : std::nullopt;
    return bytes ? std::optional<std::string>(std::in_place, bytes->begin(), bytes->end()) : std::nullopt;
}

void MobileProtocol::noteSourceMark(std::string_view path, std::string_view mark) {
    std::string error = "no application storage folder";
    // Marks are written as plain bytes, not as AMF3 values, and sourceMark reads them back the
    // same way; the two must change together.
    if (!m_sources ||
        !m_sources->write(path, std::span(reinterpret_cast<const std::uint8_t*>(mark.data()), mark.size()), error,
                          ConfinedFolder::Durability::light)) {
        Monitoring::log(Criticality::error, formatText("ERROR on writing the source of file : {} - {}", path, error),
                        "storage", "write", "file");
    }
}

void MobileProtocol::forgetSourceMark(std::string_view path) {
    std::string error;
    if (m_sources && !m_sources->remove(path, error)) {
        Monitoring::log(Criticality::error, formatText("Error on deleting the source of file : {} - {}", path, error),
                        "mobileprotocol");
    }
}

// The folder is checked before the path, so without storage even a well-formed path is turned
// down, with that reason.
bool MobileProtocol::accepts(std::string_view path, std::string& error) const {
    if (!m_entries) {
        error = "no application storage folder";
        return false;
    }
    return ConfinedFolder::accepts(path, error);
}

const std::optional<File>& MobileProtocol::folder() const {
    return m_appStorageDir;
}

std::optional<Amf3Value> MobileProtocol::read(const ConfinedFolder& folder, std::string_view path, std::string& error) {
    auto bytes = folder.read(path, error);
    if (!bytes) {
        return std::nullopt;
    }
    std::size_t position = 0;
    auto value = Amf3::decode(*bytes, position, error);
    // decode moves position past the value it read, and a file must hold exactly one. If the value
    // ends at byte 10 of a 12-byte file, the two left over make the whole file count as
    // unreadable.
    if (value && position != bytes->size()) {
        error = "data after the stored value";
        return std::nullopt;
    }
    return value;
}

bool MobileProtocol::write(const ConfinedFolder& folder, std::string_view path, const Amf3Value& data,
                           std::string& error) {
    // The value is encoded completely in memory first; if that fails, the folder is not touched
    // and an existing file keeps its content.
    std::vector<std::uint8_t> encoded;
    // A copy that a crash cut short is read as bad, deleted and downloaded again: the frame that keeps a file
    // does not wait for the disk.
    return Amf3::encode(data, encoded, error) && folder.write(path, encoded, error, ConfinedFolder::Durability::light);
}

bool MobileProtocol::excluded(std::string_view path) const {
    return std::find(m_excludedResources.begin(), m_excludedResources.end(), path) != m_excludedResources.end();
}

} // namespace quorvent::assets::storage::impl
