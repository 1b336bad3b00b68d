#pragma once

#include "platform/amf/Amf3Value.h"
#include "quorvent/assets/storage/Fwd.h"
#include "quorvent/standard/file/csv/DataCsv.h"
#include "quorvent/standard/file/csv/ParserCsv.h"
#include "quorvent/standard/file/text/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvent::assets::storage {

// An index of the device cache: for each cached path, the MD5 of what was stored there (32 lower-case hex
// digits, of the UTF-8 text or of the bytes). Kept in memory and, through the cache, in one file beside it
// holding CSV text: a header "Id";"value", then one row per path. A record only: nothing compares it.
class StorageHashManager {
public:
    using Map = std::map<std::string, std::string, std::less<>>;
    // A digest of the caller's own in place of MD5; none leaves the path's entry as it was.
    using HashFunction =
        std::function<std::optional<std::string>(std::string_view path, const platform::amf::Amf3Value& data)>;

    static constexpr std::string_view m_storageFileNameDefault = "files-hash";

    // An empty file name means the default.
    explicit StorageHashManager(IStorageProtocol* protocol = nullptr, std::string fileName = {});

    void setCustomHashFunc(HashFunction function);
    void removeHash(std::string_view path);
    // Forgets every entry.
    void clear();
    // Rebuilds the table from the map.
    void prepareFilesHashData();
    // Reads the index file through the cache (which keeps it apart from its entries); an absent or unreadable
    // one leaves the index empty.
    void init();
    const std::string& getStorageFileName() const;
    static std::optional<std::string> getHashFromString(std::string_view text);
    static std::optional<std::string> getHashFromBytes(std::span<const std::uint8_t> bytes);
    std::optional<std::string> getHash(std::string_view path, const platform::amf::Amf3Value& data) const;
    // The CSV text of the table.
    std::string getFilesHashData() const;
    const Map& getFilesHash() const;
    static Map createFilesHashMap(const standard::file::text::TextFile& table);
    static standard::file::csv::DataCsv createDataCsvFromMap(const Map& map);
    void addHash(std::string_view path, const platform::amf::Amf3Value& data);

private:
    IStorageProtocol* m_storageProtocol;
    std::string m_storageFileName;
    standard::file::csv::DataCsv m_filesHashDataCsv;
    Map m_filesHash;
    HashFunction m_customHashFunc;
    standard::file::csv::ParserCsv m_csvParser;
};

} // namespace quorvent::assets::storage
