#include "quorvent/monitoring/process/LogFile.h"

#include "platform/Date.h"
#include "platform/Folders.h"
#include "platform/StoragePermission.h"
#include "platform/ecma/FormatText.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace quorvent::monitoring::process {

LogFile::LogFile(std::string appName) : m_appName(std::move(appName)) {}

void LogFile::process(const LogData& data) {
    if (!m_logStream) {
        return;
    }
    std::string line = data.toString();
    line += platform::TextFileWriter::lineEnding;
    if (m_written > 0 && m_written + line.size() > maxFileBytes) {
        rotate();
        if (!m_logStream) {
            return;
        }
    }
    if (m_logStream->write(line)) {
        m_written += line.size();
    } else if (!m_failureSaid) {
        const int error = errno;
        m_failureSaid = true;
        const std::string text = platform::ecma::formatText("cannot write the log file {}: {}\n",
                                                            platform::ecma::inQuotes(m_logFile.string()),
                                                            std::generic_category().message(error));
        std::fputs(text.c_str(), stderr);
    }
}

std::filesystem::path LogFile::rotated(int number) const {
    auto name = m_logFile.stem();
    name += platform::ecma::formatText(".{}", number);
    name += m_logFile.extension();
    return m_logFile.parent_path() / name;
}

void LogFile::rotate() {
    m_logStream.reset();
    m_written = 0;
    std::error_code ignored;
    for (int number = rotatedFiles; number > 1; --number) {
        std::filesystem::rename(rotated(number - 1), rotated(number), ignored);
    }
    std::filesystem::rename(m_logFile, rotated(1), ignored);
    auto extension = m_logFile.extension().string();
    m_logStream = platform::TextFileWriter::createNew(m_logFile.parent_path(), m_logFile.stem().string(), extension);
    if (m_logStream) {
        m_logFile = m_logStream->path();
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
    m_written = 0;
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
