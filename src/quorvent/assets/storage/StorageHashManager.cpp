/*
 * Keeps path digests in two forms: a map that is edited entry by entry and a CSV table that is
 * used for reading and writing the index text. addHash, removeHash and clear change only the map,
 * so prepareFilesHashData must run before getFilesHashData for the text to show those changes.
 * init goes the other way, from the stored text to the table and then to the map. Writing the
 * index file is left to the storage protocol.
 */
#include "quorvent/assets/storage/StorageHashManager.h"

#include "platform/crypto/Md5.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/text/CsvText.h"

#include <utility>
#include <variant>

namespace quorvent::assets::storage {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using standard::file::csv::DataCsv;

namespace {
constexpr std::string_view idColumn = "Id";
constexpr std::string_view valueColumn = "value";
} // namespace

// The protocol is only remembered here, not called, so a protocol that is still being constructed
// can pass itself; it calls init once it can serve reads. The table starts with its header row
// alone.
StorageHashManager::StorageHashManager(IStorageProtocol* protocol, std::string fileName)
    : m_storageProtocol(protocol),
      m_storageFileName(fileName.empty() ? std::string(m_storageFileNameDefault) : std::move(fileName)),
      m_filesHashDataCsv(createDataCsvFromMap({})) {}

void StorageHashManager::setCustomHashFunc(HashFunction function) {
    m_customHashFunc = std::move(function);
}

void StorageHashManager::removeHash(std::string_view path) {
    if (auto found = m_filesHash.find(path); found != m_filesHash.end()) {
        m_filesHash.erase(found);
    }
}

void StorageHashManager::clear() {
    m_filesHash.clear();
}

void StorageHashManager::prepareFilesHashData() {
    m_filesHashDataCsv = createDataCsvFromMap(m_filesHash);
}

// Both forms are emptied first, so every early return below leaves an empty index and not the
// entries of an earlier init.
void StorageHashManager::init() {
    m_filesHashDataCsv = createDataCsvFromMap({});
    m_filesHash.clear();
    const auto value =
        m_storageProtocol != nullptr ? m_storageProtocol->getStoredIndex(m_storageFileName) : std::nullopt;
    if (!value) {
        return;
    }
    const auto* text = std::get_if<std::string>(&*value);
    if (text == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("The hash index \"{}\" holds no text; it starts empty.", m_storageFileName),
                        "storage", "hash");
        return;
    }
    m_filesHashDataCsv = m_csvParser.parseContent(*text);
    m_filesHash = createFilesHashMap(standard::file::text::CsvText(m_filesHashDataCsv));
}

const std::string& StorageHashManager::getStorageFileName() const {
    return m_storageFileName;
}

std::optional<std::string> StorageHashManager::getHashFromString(std::string_view text) {
    return platform::crypto::Md5::hexDigest(text);
}

std::optional<std::string> StorageHashManager::getHashFromBytes(std::span<const std::uint8_t> bytes) {
    return platform::crypto::Md5::hexDigest(bytes);
}

// A custom function takes precedence over MD5 for text and bytes alike. Without one, a value that
// is not text must hold bytes, because std::get throws on any other alternative.
std::optional<std::string> StorageHashManager::getHash(std::string_view path,
                                                       const platform::amf::Amf3Value& data) const {
    if (m_customHashFunc) {
        return m_customHashFunc(path, data);
    }
    if (const auto* text = std::get_if<std::string>(&data)) {
        return getHashFromString(*text);
    }
    return getHashFromBytes(std::get<std::vector<std::uint8_t>>(data));
}

std::string StorageHashManager::getFilesHashData() const {
    return m_csvParser.createContent(m_filesHashDataCsv);
}

const StorageHashManager::Map& StorageHashManager::getFilesHash() const {
    return m_filesHash;
}

// A row without a "value" cell keeps its path with an empty digest. Should an id be listed more
// than once, the map still ends up with one entry for it.
StorageHashManager::Map StorageHashManager::createFilesHashMap(const standard::file::text::TextFile& table) {
    Map map;
    for (const std::string& id : table.getIds()) {
        const auto* row = table.getRow(id);
        const std::string* value = row->find(valueColumn);
        map.insert_or_assign(id, value != nullptr ? *value : std::string());
    }
    return map;
}

// The map {"a.png": "d1"} becomes the rows Id, value and a.png, d1. Rows follow the map's key
// order, so equal maps give equal tables.
DataCsv StorageHashManager::createDataCsvFromMap(const Map& map) {
    std::vector<DataCsv::Row> rows{{std::string(idColumn), std::string(valueColumn)}};
    for (const auto& [path, digest] : map) {
        rows.push_back({path, digest});
    }
    return DataCsv(std::move(rows));
}

void StorageHashManager::addHash(std::string_view path, const platform::amf::Amf3Value& data) {
    Monitoring::log(Criticality::verbose, formatText("start hashing \"{}\".", path), "storage", "hash");
    // Storing a path again replaces its digest. When getHash gives none, an earlier digest stays
    // in place.
    if (auto digest = getHash(path, data)) {
        m_filesHash.insert_or_assign(std::string(path), std::move(*digest));
    }
    Monitoring::log(Criticality::verbose, formatText("hashing of \"{}\" is ended.", path), "storage", "hash");
}

} // namespace quorvent::assets::storage
