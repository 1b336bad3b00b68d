#pragma once

#include "platform/TextFileWriter.h"
#include "quorvent/monitoring/LogProcessing.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quorvent::monitoring::process {

// Writes every entry as one line to a new file per run, "log-YYYYmmdd_HHMMSS.txt" in the folder named at
// construction under the documents folder. Opens only with the storage permission.
class LogFile : public LogProcessing {
public:
    explicit LogFile(std::string appName);

    void process(const LogData& data) override;
    bool isInit() const;
    // Opens a new log file when the storage permission is granted, closing one already open. A second file
    // in the same second gets "-2", "-3"... before ".txt" rather than replacing the first.
    void init() override;

    // The file opened last; empty before one was opened.
    const std::filesystem::path& getLogFile() const;

private:
    std::string m_appName;
    std::filesystem::path m_logFile;
    std::unique_ptr<platform::TextFileWriter> m_logStream;
};

} // namespace quorvent::monitoring::process
