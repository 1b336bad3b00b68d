#include "quorvent/monitoring/process/LogFile.h"

#include "platform/Date.h"
#include "platform/Folders.h"
#include "platform/StoragePermission.h"

namespace quorvent::monitoring::process {

LogFile::LogFile(std::string appName) : m_appName(std::move(appName)) {}

void LogFile::process(const LogData& data) {
    if (m_logStream) {
        std::string line = data.toString();
        line += platform::TextFileWriter::lineEnding;
        m_logStream->write(line);
    }
}

bool LogFile::isInit() const {
    return m_logStream != nullptr;
}

void LogFile::init() {
    if (platform::StoragePermission::status() != platform::PermissionStatus::granted) {
        return;
    }
    auto documents = platform::Folders::documents();
    std::string stem = "log-" + platform::Date::now().format("%Y%m%d_%H%M%S");
    // The file replaced here is closed; a failure leaves no file open.
    m_logStream.reset();
    if (!documents.empty()) {
        m_logStream = platform::TextFileWriter::createNew(documents / m_appName, stem, ".txt");
    }
    if (m_logStream) {
        m_logFile = m_logStream->path();
    }
}

const std::filesystem::path& LogFile::getLogFile() const {
    return m_logFile;
}

} // namespace quorvent::monitoring::process
