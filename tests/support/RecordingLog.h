#pragma once

#include "platform/Clock.h"
#include "quorvent/monitoring/LogProcessing.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/BaseMonitoring.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One entry as a processor saw it, copied out of the reused record.
struct LoggedEntry {
    std::string criticality;
    std::string message;
    std::string flag1;
    std::string flag2;
    std::string flag3;
    // flagsToString(): tells a missing tag from an empty one.
    std::string flags;
    std::string fileName;
    int32_t lineNumber = 0;
    std::string className;
    std::string methodName;
};

// A processor that keeps a copy of every entry and counts its inits.
class RecordingProcessing : public quorvent::monitoring::LogProcessing {
public:
    void process(const quorvent::monitoring::LogData& data) override {
        entries.push_back(LoggedEntry{std::string(data.criticality), std::string(data.message),
                                      std::string(data.flag1.value_or("")), std::string(data.flag2.value_or("")),
                                      std::string(data.flag3.value_or("")), data.flagsToString(),
                                      std::string(data.posInfos.fileName()), data.posInfos.lineNumber(),
                                      data.posInfos.className(), std::string(data.posInfos.methodName())});
    }
    void init() override { ++initCount; }

    std::vector<LoggedEntry> entries;
    int initCount = 0;
};

// Installs logging that records every entry, for tests that check what code logs:
//     RecordingLog log;
//     doSomething();
//     EXPECT_TRUE(log.contains("warning", "exact message"));
// Starts empty (the installation's own entry is dropped); logging is uninstalled at the end.
class RecordingLog {
public:
    RecordingLog() : m_processing(std::make_shared<RecordingProcessing>()) {
        quorvent::monitoring::Monitoring::init(
            platform::Clock::current().now(), "test", "test",
            std::make_shared<quorvent::monitoring::impl::BaseMonitoring>(m_processing, "test"));
        clear();
    }
    ~RecordingLog() { quorvent::monitoring::Monitoring::reset(); }

    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    const std::vector<LoggedEntry>& entries() const { return m_processing->entries; }
    void clear() { m_processing->entries.clear(); }

    // An entry of that level with exactly that message.
    bool contains(std::string_view criticality, std::string_view message) const {
        return count(criticality, message) > 0;
    }
    // An entry of that level whose message contains `fragment`.
    bool mentions(std::string_view criticality, std::string_view fragment) const {
        return std::any_of(entries().begin(), entries().end(), [&](const LoggedEntry& entry) {
            return entry.criticality == criticality && entry.message.find(fragment) != std::string::npos;
        });
    }
    std::size_t count(std::string_view criticality, std::string_view message) const {
        return static_cast<std::size_t>(std::count_if(entries().begin(), entries().end(), [&](const LoggedEntry& e) {
            return e.criticality == criticality && e.message == message;
        }));
    }

    // Every entry of level warning or above as "level: message", one a line: what went wrong, for a
    // failure message or an EXPECT_EQ against "".
    std::string problems() const {
        std::string lines;
        for (const LoggedEntry& entry : entries()) {
            if (entry.criticality == "warning" || entry.criticality == "error" || entry.criticality == "critical") {
                lines += entry.criticality + ": " + entry.message + "\n";
            }
        }
        return lines;
    }

private:
    std::shared_ptr<RecordingProcessing> m_processing;
};

} // namespace testsupport
