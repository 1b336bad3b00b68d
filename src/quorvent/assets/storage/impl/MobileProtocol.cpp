#include "quorvent/assets/storage/impl/MobileProtocol.h"

#include "platform/ecma/FormatText.h"
#include "platform/filesystem/FileMode.h"
#include "platform/filesystem/FileStream.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>

namespace quorvent::assets::storage::impl {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;

namespace {
std::optional<File> cacheFolder() {
    auto storage = File::applicationStorageDirectory();
    if (!storage) {
        return std::nullopt;
    }
    return File(storage->nativePath() / MobileProtocol::folderName);
}
} // namespace

MobileProtocol::MobileProtocol(bool useHash)
    : m_filesHashManager(useHash ? std::make_unique<StorageHashManager>(this) : nullptr),
      m_appStorageDir(cacheFolder()) {
    if (m_filesHashManager) {
        m_filesHashManager->init();
    }
}

double MobileProtocol::traceDir(const File& folder, std::int32_t depth) const {
    const std::string indent(static_cast<std::size_t>(std::max(depth, 0)), '-');
    Monitoring::log(Criticality::verbose, formatText("{} directory {}", indent, folder.name()), "mobile", "directory");
    double total = 0;
    for (const File& entry : folder.getDirectoryListing()) {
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

void MobileProtocol::storeHash() {
    m_filesHashManager->prepareFilesHashData();
    std::string error;
    const std::string& name = m_filesHashManager->getStorageFileName();
    if (!write(name, m_filesHashManager->getFilesHashData(), error)) {
        Monitoring::log(Criticality::error, formatText("ERROR on writing hash file \"{}\".", name), "storage", "write",
                        "file");
    }
}

bool MobileProtocol::store(std::string_view path, const platform::amf::Amf3Value& data, bool skipHash) {
    if (excluded(path)) {
        return true;
    }
    std::string error;
    if (!write(path, data, error)) {
        Monitoring::log(Criticality::error, formatText("ERROR on writing file : {} - {}", path, error), "storage",
                        "write", "file");
        return false;
    }
    Monitoring::log(Criticality::info, formatText("file \"{}\" stored !", path), "storage", "write", "file");
    if (!skipHash && indexed(path)) {
        m_filesHashManager->addHash(path, data);
        storeHash();
    }
    return true;
}

void MobileProtocol::stopBatchStore() {
    batchEnded.dispatch();
}

void MobileProtocol::startBatchStore() {}

bool MobileProtocol::isStored(std::string_view path) const {
    std::string ignored;
    auto file = resolve(path, ignored);
    // Only a file is a cached value; a folder of that name holds other entries.
    return file && file->size().has_value();
}

std::optional<platform::amf::Amf3Value> MobileProtocol::getStored(std::string_view path) {
    std::string error;
    std::optional<platform::amf::Amf3Value> value;
    FileStream stream;
    if (auto file = resolve(path, error); file && stream.open(*file, FileMode::read, error)) {
        value = stream.readObject(error);
        if (value && stream.bytesAvailable() > 0) {
            value.reset();
            error = "data after the stored value";
        }
    }
    if (!value) {
        Monitoring::log(Criticality::error, formatText("ERROR on reading file : {} - {}", path, error), "storage",
                        "read", "file");
    }
    return value;
}

StorageHashManager* MobileProtocol::getHashManager() {
    return m_filesHashManager.get();
}

void MobileProtocol::exclude(std::string_view path, bool add) {
    auto found = std::find(m_excludedResources.begin(), m_excludedResources.end(), path);
    if (add && found == m_excludedResources.end()) {
        m_excludedResources.emplace_back(path);
    } else if (!add && found != m_excludedResources.end()) {
        m_excludedResources.erase(found);
    }
}

void MobileProtocol::deleteAll() {
    if (m_appStorageDir) {
        for (const File& entry : m_appStorageDir->getDirectoryListing()) {
            deleteFile(entry);
        }
    }
    // The index file went with the rest: an index kept in memory would bring the old entries back.
    if (m_filesHashManager) {
        m_filesHashManager->clear();
    }
}

void MobileProtocol::deletePath(std::string_view path) {
    std::string error;
    auto file = resolve(path, error);
    if (!file) {
        Monitoring::log(Criticality::error, formatText("Error on deleting file : {} - {}", path, error),
                        "mobileprotocol");
        return;
    }
    deleteFile(*file);
    if (indexed(path)) {
        m_filesHashManager->removeHash(path);
        storeHash();
    }
}

bool MobileProtocol::accepts(std::string_view path, std::string& error) const {
    return resolve(path, error).has_value();
}

const std::optional<File>& MobileProtocol::folder() const {
    return m_appStorageDir;
}

std::optional<File> MobileProtocol::resolve(std::string_view path, std::string& error) const {
    if (!m_appStorageDir) {
        error = "no application storage folder";
        return std::nullopt;
    }
    return m_appStorageDir->resolvePath(path, error);
}

bool MobileProtocol::write(std::string_view path, const platform::amf::Amf3Value& data, std::string& error) const {
    // The stream writes beside the file and renames over it on close: a failed write leaves the old file.
    FileStream stream;
    auto file = resolve(path, error);
    return file && stream.open(*file, FileMode::write, error) && stream.writeObject(data, error) && stream.close(error);
}

void MobileProtocol::deleteFile(const File& file) {
    if (!file.exists()) {
        return;
    }
    std::string error;
    if (!(file.isDirectory() ? file.deleteDirectory(true, error) : file.deleteFile(error))) {
        Monitoring::log(Criticality::error, formatText("Error on deleting file : {}", error), "mobileprotocol");
    }
}

bool MobileProtocol::excluded(std::string_view path) const {
    return std::find(m_excludedResources.begin(), m_excludedResources.end(), path) != m_excludedResources.end();
}

bool MobileProtocol::indexed(std::string_view path) const {
    return m_filesHashManager != nullptr && path != m_filesHashManager->getStorageFileName();
}

} // namespace quorvent::assets::storage::impl
