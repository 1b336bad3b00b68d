/*
 * Reads an archive's directory once, on construction, and answers later queries from what it kept:
 * the entries, the folder and file name lists and, if asked for, an index from name to entry
 * position. Lookups use the index when there is one and otherwise scan the lists or entries.
 * Contents are read only on extraction, which finds the entry, reads it and passes the bytes to an
 * extractor; failures before that hand-over go straight to the caller's error callback.
 */
#include "quorvent/assets/ZipData.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/assets/zip/ZipReader.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <utility>

namespace quorvent::assets {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using tools::file::PathTools;

namespace {

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

ZipData::ZipData(std::shared_ptr<const platform::utils::ByteArray> bytes, bool withIndex) {
    if (bytes == nullptr) {
        Monitoring::log(Criticality::error, "A ZipData contains no valid bytes", "assets");
        m_failure = "no bytes";
        // Leaves m_entries unset even when an index was asked for, so lookups scan the empty lists
        // and find nothing.
        return;
    }
    this->bytes = std::move(bytes);
    // Reads through the member because the parameter of the same name has just been moved from and
    // is null.
    zip::ZipReader reader(*this->bytes);
    if (reader.failure()) {
        m_failure = reader.failure();
        Monitoring::log(Criticality::error, formatText("A ZipData can't read its bytes : {}", *m_failure), "assets");
    }
    m_zipData = reader.entries();
    loadEntriesName();
    if (withIndex) {
        organizeEntries();
    }
}

// Judged by the name alone: an entry "bin/tool" has no extension and so is listed among the
// folders.
bool ZipData::isFolder(std::string_view name) {
    return PathTools::getExtension(name).empty();
}

void ZipData::loadEntriesName() {
    // Walks backwards, so entries "a.txt", "b.txt" give files as "b.txt", "a.txt".
    for (auto entry = m_zipData.rbegin(); entry != m_zipData.rend(); ++entry) {
        (isFolder(entry->fileName) ? folders : files).push_back(entry->fileName);
    }
}

void ZipData::organizeEntries() {
    // Set even for an archive without entries, since the lookups take a present index as complete.
    m_entries.emplace();
    for (std::size_t i = 0; i < m_zipData.size(); ++i) {
        // Positions rather than pointers, so they stay right if the ZipData is copied, but
        // m_zipData must not be reordered or shortened afterwards. A repeated name keeps its last
        // position.
        m_entries->insert_or_assign(m_zipData[i].fileName, i);
    }
}

std::string ZipData::toString() const {
    std::string text = "== Folders ==";
    for (const auto& name : folders) {
        text += "\n" + name;
    }
    text += "\n=============== Files ==";
    for (const auto& name : files) {
        text += "\n" + name;
    }
    return text + "\n=============";
}

std::optional<std::vector<std::string>> ZipData::namesUnder(const std::vector<std::string>& list, std::string_view path,
                                                            bool recursive) const {
    if (!PathTools::getExtension(path).empty()) {
        return std::nullopt;
    }
    const std::string folder = PathTools::addFinalSlash(PathTools::replaceBackSlash(path));
    const bool known = m_entries ? m_entries->contains(folder) : contains(folders, folder);
    if (!known) {
        return std::nullopt;
    }
    // Counting slashes tells direct files from deeper ones: under "img/", with one slash,
    // "img/a.png" also has one and is taken either way, while "img/ui/b.png" has two and needs
    // recursive. The folder's own name passes the test too, so getFolders lists it.
    const auto depth = std::count(folder.begin(), folder.end(), '/');
    std::vector<std::string> names;
    for (const auto& name : list) {
        if (name.starts_with(folder) && (recursive || std::count(name.begin(), name.end(), '/') == depth)) {
            names.push_back(name);
        }
    }
    return names;
}

std::optional<std::vector<std::string>> ZipData::getFolders(std::string_view path, bool recursive) const {
    return namesUnder(folders, path, recursive);
}

std::optional<std::vector<std::string>> ZipData::getFiles(std::string_view path, bool recursive) const {
    return namesUnder(files, path, recursive);
}

// A path that getFolders and getFiles answer with no value gives an empty list here, so callers
// can't tell an unknown folder from one with nothing to list.
std::vector<std::string> ZipData::getAll(std::string_view path, bool recursive) const {
    std::vector<std::string> all = getFolders(path, recursive).value_or(std::vector<std::string>());
    const auto names = getFiles(path, recursive);
    if (names) {
        all.insert(all.end(), names->begin(), names->end());
    }
    return all;
}

// The pointer leads into m_zipData, so it must not outlive this ZipData; null means no such entry.
const zip::ZipEntry* ZipData::getEntry(std::string_view name) const {
    if (m_entries) {
        const auto found = m_entries->find(name);
        return found == m_entries->end() ? nullptr : &m_zipData[found->second];
    }
    const auto found = std::ranges::find(m_zipData, name, &zip::ZipEntry::fileName);
    return found == m_zipData.end() ? nullptr : &*found;
}

bool ZipData::exists(std::string_view name) const {
    if (m_entries) {
        return m_entries->contains(name);
    }
    // The name goes through the same isFolder test that sorted the entries on loading, so the one
    // list chosen is the only one that could hold it.
    return contains(isFolder(name) ? folders : files, name);
}

bool ZipData::fileExists(std::string_view name) const {
    return m_entries ? m_entries->contains(name) : contains(files, name);
}

bool ZipData::folderExists(std::string_view name) const {
    return m_entries ? m_entries->contains(name) : contains(folders, name);
}

// Each failure found here calls onError once and returns before the extractor is touched. A null
// extractor or a missing entry passes no reason; an entry that can't be read passes the one from
// the read.
void ZipData::extract(std::string_view name, extractor::IExtractor* extractor,
                      extractor::IExtractor::SuccessCallback onSuccess,
                      extractor::IExtractor::ErrorCallback onError) const {
    if (extractor == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("EXTRACT ABORT - Can't extract {} with a null extractor", inQuotes(name)), "assets");
        onError(std::nullopt);
        return;
    }
    const zip::ZipEntry* entry = getEntry(name);
    if (entry == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("EXTRACT ABORT - Compressed file {} doesn't exist.", inQuotes(name)), "assets");
        onError(std::nullopt);
        return;
    }
    if (entry->compressed()) {
        Monitoring::log(Criticality::verbose,
                        formatText("Entry {} is compressed, trying to uncompress...", inQuotes(name)), "assets");
    }
    zip::ZipEntry::Contents contents = entry->read();
    if (contents.bytes == nullptr) {
        const std::string what = entry->compressed() ? "Uncompression failed for entry " : "Damaged stored entry ";
        Monitoring::log(Criticality::error, formatText("EXTRACT ABORT - {}{}.", what, inQuotes(name)), "assets");
        onError(contents.failure);
        return;
    }
    if (entry->compressed()) {
        Monitoring::log(Criticality::verbose,
                        formatText("Entry {} succesfully uncompressed from zip !", inQuotes(name)), "assets");
    }
    // The callbacks must be in place before extractBytes, as the extractor answers through them.
    // Both are moved away here, so neither may be called from this method afterwards.
    extractor->init(std::move(onSuccess), std::move(onError));
    extractor->extractBytes(std::move(contents.bytes));
}

} // namespace quorvent::assets
