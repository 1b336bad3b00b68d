#pragma once

#include "platform/utils/ByteArray.h"
#include "quorvent/assets/extractor/IExtractor.h"
#include "quorvent/assets/zip/ZipEntry.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::assets {

// A zip archive: its folder and file names, entries found by exact name, and the extraction of one
// entry through an extractor. An entry whose name has no extension counts as a folder.
class ZipData {
public:
    // Reads the archive's directory. Bytes that are not a readable archive are logged and leave the
    // archive empty, with the reason in failure() for the loader to report.
    explicit ZipData(std::shared_ptr<const platform::utils::ByteArray> bytes, bool withIndex = true);

    // Folder and file names, most recently read first (reverse archive order).
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // The archive as given, which the device cache stores.
    std::shared_ptr<const platform::utils::ByteArray> bytes;

    const std::optional<std::string>& failure() const { return m_failure; }

    std::string toString() const;
    // Folder or file names under a folder (the path is normalised to '/' and a final '/'); none for a
    // path with an extension or a folder that has no entry of its own.
    std::optional<std::vector<std::string>> getFolders(std::string_view path, bool recursive = true) const;
    std::optional<std::vector<std::string>> getFiles(std::string_view path, bool recursive = true) const;
    const zip::ZipEntry* getEntry(std::string_view name) const;
    // The folders, then the files, under the path.
    std::vector<std::string> getAll(std::string_view path, bool recursive = true) const;
    bool folderExists(std::string_view name) const;
    bool fileExists(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Hands the entry's bytes (inflated and checked) to the extractor, which answers through the
    // callbacks; a missing extractor or entry, or damaged data, is logged and calls onError instead.
    void extract(std::string_view name, extractor::IExtractor* extractor,
                 extractor::IExtractor::SuccessCallback onSuccess, extractor::IExtractor::ErrorCallback onError) const;

private:
    using Index = std::map<std::string, std::size_t, std::less<>>;

    static bool isFolder(std::string_view name);
    void loadEntriesName();
    void organizeEntries();
    std::optional<std::vector<std::string>> namesUnder(const std::vector<std::string>& list, std::string_view path,
                                                       bool recursive) const;

    std::vector<zip::ZipEntry> m_zipData;
    std::optional<Index> m_entries;
    std::optional<std::string> m_failure;
};

} // namespace quorvent::assets
