#pragma once

#include "platform/amf/Amf3Value.h"
#include "quorvent/assets/storage/Fwd.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvent::assets::storage {

// The device cache: one value (text or bytes) per relative path. Paths that are empty, absolute, climb with
// "..", hold a backslash or ':' or lead out of the cache through a link are refused by every operation
// (logged). Reads and writes are synchronous.
class IStorageProtocol {
public:
    virtual ~IStorageProtocol() = default;

    // Writes the value as the whole file of `path` (replacing the old one only once the new one is complete),
    // then records it in the hash index unless skipHash. True when written, or skipped because the path is
    // excluded; false (logged) when it could not be written.
    virtual bool store(std::string_view path, const platform::amf::Amf3Value& data, bool skipHash = false) = 0;
    virtual void stopBatchStore() = 0;
    virtual void startBatchStore() = 0;
    // Whether a file is cached under the path.
    virtual bool isStored(std::string_view path) const = 0;
    // The cached value; none (logged) when there is none or it cannot be read.
    virtual std::optional<platform::amf::Amf3Value> getStored(std::string_view path) = 0;
    // The hash index file of that name, kept apart from the entries so that no entry can stand in for it;
    // none when there is none (logged when it cannot be read).
    virtual std::optional<platform::amf::Amf3Value> getStoredIndex(std::string_view name) = 0;
    // Null when the cache keeps no hash index.
    virtual StorageHashManager* getHashManager() = 0;
    // Excluded paths are not written by store.
    virtual void exclude(std::string_view path, bool excluded = true) = 0;
    // Deletes everything in the cache and forgets the hash index.
    virtual void deleteAll() = 0;
    // Deletes the entry of the path, if any (a folder with everything in it).
    virtual void deletePath(std::string_view path) = 0;
    // The mark of the file the copy at `path` was made from (SourceMark), kept beside the copy; none when no
    // mark was noted for it. Storing or deleting the copy forgets its mark.
    virtual std::optional<std::string> sourceMark(std::string_view path) const = 0;
    // Notes the mark of the file the copy at `path` was made from (logged when it cannot be kept).
    virtual void noteSourceMark(std::string_view path, std::string_view mark) = 0;
    // Whether the cache takes the path at all; false with the reason otherwise.
    virtual bool accepts(std::string_view path, std::string& error) const = 0;
};

} // namespace quorvent::assets::storage
