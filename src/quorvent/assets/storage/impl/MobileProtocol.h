#pragma once

#include "platform/filesystem/ConfinedFolder.h"
#include "platform/filesystem/File.h"
#include "quorvent/assets/storage/IStorageProtocol.h"
#include "quorvent/assets/storage/StorageHashManager.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::assets::storage::impl {

// The device cache in the folder "cache" of the application storage folder, one file per cached path, each
// holding one AMF3 value. The folder is the cache's own: a cached name can never reach the application's
// other files, not even through a link, and deleteAll never touches them. With the hash flag the cache keeps
// its hash index in the folder "cache-index" beside it, where no cached name reaches.
// Beside them, in the folder "cache-sources", the mark of the file each copy was made from, at the copy's path.
// The cache belongs to one build of the application's content: the identifier that the application folder's
// file "content-build" holds is kept in the index folder, and a cache made for another build starts empty, so
// that files of updated content are never served from an old copy.
class MobileProtocol : public IStorageProtocol {
public:
    static constexpr std::string_view folderName = "cache";
    static constexpr std::string_view indexFolderName = "cache-index";
    static constexpr std::string_view sourcesFolderName = "cache-sources";
    static constexpr std::string_view contentBuildName = "content-build";

    explicit MobileProtocol(bool useHash = false);

    // Logs the folder's files, depth + 1 dashes before each line, and returns their total size in bytes. Links
    // are listed, not followed.
    double traceDir(const platform::filesystem::File& folder, std::int32_t depth = 0) const;
    // Writes the hash index.
    void storeHash();

    bool store(std::string_view path, const platform::amf::Amf3Value& data, bool skipHash = false) override;
    void stopBatchStore() override;
    void startBatchStore() override;
    bool isStored(std::string_view path) const override;
    std::optional<platform::amf::Amf3Value> getStored(std::string_view path) override;
    std::optional<platform::amf::Amf3Value> getStoredIndex(std::string_view name) override;
    StorageHashManager* getHashManager() override;
    void exclude(std::string_view path, bool excluded = true) override;
    void deleteAll() override;
    void deletePath(std::string_view path) override;
    std::optional<std::string> sourceMark(std::string_view path) const override;
    void noteSourceMark(std::string_view path, std::string_view mark) override;
    bool accepts(std::string_view path, std::string& error) const override;

    // The cache's folder; none when there is no application storage folder.
    const std::optional<platform::filesystem::File>& folder() const;

    // Raised by stopBatchStore.
    signals::Signal0 batchEnded;

private:
    static std::optional<platform::amf::Amf3Value> read(const platform::filesystem::ConfinedFolder& folder,
                                                        std::string_view path, std::string& error);
    static bool write(const platform::filesystem::ConfinedFolder& folder, std::string_view path,
                      const platform::amf::Amf3Value& data, std::string& error);
    bool excluded(std::string_view path) const;
    void forgetSourceMark(std::string_view path);
    // Empties a cache made for another content build than the application's, then notes the build.
    void belongToContentBuild();

    std::unique_ptr<StorageHashManager> m_filesHashManager;
    std::vector<std::string> m_excludedResources;
    std::optional<platform::filesystem::File> m_appStorageDir;
    // The cache folder, the index's folder and the sources' marks, reached without following links.
    std::optional<platform::filesystem::ConfinedFolder> m_entries;
    std::optional<platform::filesystem::ConfinedFolder> m_index;
    std::optional<platform::filesystem::ConfinedFolder> m_sources;
};

} // namespace quorvent::assets::storage::impl
