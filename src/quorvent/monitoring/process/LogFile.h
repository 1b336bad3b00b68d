#pragma once

#include "platform/TextFileWriter.h"
#include "quorvent/monitoring/LogProcessing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace quorvent::monitoring::process {

// Writes every entry as one line to a new file per run, "log-YYYYmmdd_HHMMSS.txt" in the folder named at
// construction under the documents folder. Opens only with the storage permission. A file that reaches
// maxFileBytes is moved aside as ".1.txt" (the one before as ".2.txt"...), keeping rotatedFiles of them,
// and the run goes on in a new file of its name. Opening a file removes the older log files of the folder
// beyond the newest keptFiles (the new one among them). The first write the file refuses is said once on the
// standard error stream, where the program's own log cannot be.
class LogFile : public LogProcessing {
public:
    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t{4} << 20;
    static constexpr int rotatedFiles = 3;
    static constexpr std::size_t keptFiles = 10;

    explicit LogFile(std::string appName);

    void process(const LogData& data) override;
    bool isInit() const;
    // Opens a new log file when the storage permission is granted, closing one already open. A second file
    // in the same second gets "-2", "-3"... before ".txt" rather than replacing the first.
    void init() override;

    // The file opened last; empty before one was opened.
    const std::filesystem::path& getLogFile() const;

private:
    void rotate();
    void removeOldFiles() const;
    std::filesystem::path rotated(int number) const;

    std::string m_appName;
    std::uintmax_t m_written = 0;
    bool m_failureSaid = false;
    std::filesystem::path m_logFile;
    std::unique_ptr<platform::TextFileWriter> m_logStream;
};

} // namespace quorvent::monitoring::process
