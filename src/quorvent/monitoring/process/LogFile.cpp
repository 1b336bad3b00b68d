#include "quorvent/monitoring/process/LogFile.h"

#include "platform/Date.h"
#include "platform/Folders.h"
#include "platform/StoragePermission.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/PrintableText.h"
#include "platform/filesystem/ConfinedFolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace quorvent::monitoring::process {

namespace {

// A log file of some run: the second it opened, the run of that second (1, then "-2"...) and how far it was
// moved aside (0, then ".1"...).
struct LogName {
    std::string name;
    std::string second;
    int run = 1;
    int moved = 0;
};

int numberOf(const std::ssub_match& digits, int absent) {
    int value = absent;
    if (digits.matched) {
        std::from_chars(&*digits.first, &*digits.first + digits.length(), value);
    }
    return value;
}

std::optional<LogName> readLogName(const std::string& name) {
    static const std::regex pattern(R"(log-(\d{8}_\d{6})(?:-(\d{1,6}))?(?:\.(\d{1,6}))?\.txt)");
    std::smatch match;
    if (!std::regex_match(name, match, pattern)) {
        return std::nullopt;
    }
    return LogName{name, match[1].str(), numberOf(match[2], 1), numberOf(match[3], 0)};
}

bool newer(const LogName& a, const LogName& b) {
    return std::tie(a.second, a.run, b.moved) > std::tie(b.second, b.run, a.moved);
}

} // namespace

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
        const std::string text =
            platform::ecma::formatText("cannot write the log file {}: {}\n",
                                       platform::ecma::inQuotes(platform::ecma::printableText(m_logFile.string())),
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
        removeOldFiles();
    }
}

void LogFile::removeOldFiles() const {
    const platform::filesystem::ConfinedFolder folder(m_logFile.parent_path());
    std::string ignored;
    const auto names = folder.fileNames(ignored);
    if (!names) {
        return;
    }
    // The file just opened stays, whatever the clock said of the others.
    std::vector<LogName> older;
    for (const std::string& name : *names) {
        if (auto log = readLogName(name); log && name != m_logFile.filename().string()) {
            older.push_back(std::move(*log));
        }
    }
    if (older.size() < keptFiles) {
        return;
    }
    std::ranges::sort(older, newer);
    for (auto log = older.begin() + (keptFiles - 1); log != older.end(); ++log) {
        folder.remove(log->name, ignored);
    }
}

const std::filesystem::path& LogFile::getLogFile() const {
    return m_logFile;
}

} // namespace quorvent::monitoring::process
