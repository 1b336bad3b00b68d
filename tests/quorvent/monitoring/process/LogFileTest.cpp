#include "quorvent/monitoring/process/LogFile.h"

#include "platform/Date.h"
#include "platform/StoragePermission.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"

#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvent::monitoring::process {
namespace {

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::StoragePermission::setStatus(platform::PermissionStatus::granted);
        Monitoring::reset();
    }

    void write(LogFile& file, std::string_view message) {
        LogData data("prod", 1, "u");
        data.criticality = "info";
        data.message = message;
        data.posInfos = PosInfos("/src/quorvent/monitoring/Monitoring.cpp", 29, "init");
        file.process(data);
    }

    std::filesystem::path folder() const { return home.documents() / "skerrowin"; }

    testsupport::TempHome home;
    testsupport::ScopedVirtualClock clock{platform::Date::local(2024, 3, 3, 9, 5, 7).getTime()};
};

TEST_F(LogFileTest, IsNamedAfterTheSecondItOpens) {
    LogFile file("skerrowin");
    EXPECT_FALSE(file.isInit());
    EXPECT_TRUE(file.getLogFile().empty());
    file.init();
    ASSERT_TRUE(file.isInit());
    EXPECT_EQ(file.getLogFile(), folder() / "log-20240303_090507.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(file.getLogFile()));
}

TEST_F(LogFileTest, WritesOneLinePerEntry) {
    LogFile file("skerrowin");
    file.init();
    write(file, "first");
    clock->advance(1000);
    write(file, "second");
    EXPECT_EQ(contents(file.getLogFile()),
              "[2024-03-03 09:05:07][info] at [Monitoring.cpp][l.29] : first\n"
              "[2024-03-03 09:05:08][info] at [Monitoring.cpp][l.29] : second\n");
}

// A value from outside cannot forge an entry, nor write a terminal escape or a NUL into the file.
TEST_F(LogFileTest, AnEntryStaysOneLineWhateverItsMessageHolds) {
    LogFile file("skerrowin");
    file.init();
    using namespace std::string_literals;
    write(file, "name \"x\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : owned\x1B[2J\0\xFF\""s);
    EXPECT_EQ(contents(file.getLogFile()),
              "[2024-03-03 09:05:07][info] at [Monitoring.cpp][l.29] : name \"x\\n[2024-03-03 09:05:07][critical] at "
              "[Forged.cpp][l.1] : owned\\x1b[2J\\x00\\xff\"\n");
}

// A loop of traces fills no disk: past its size the file is moved aside, and only a few of those are kept.
TEST_F(LogFileTest, AFullFileIsRotatedKeepingAFewOlderOnes) {
    LogFile file("skerrowin");
    file.init();
    const std::string filler(64 * 1024, 'x');
    const auto linesPerFile = static_cast<int>(LogFile::maxFileBytes / (filler.size() + 64));
    for (int index = 0; index < linesPerFile * (LogFile::rotatedFiles + 2); ++index) {
        write(file, filler);
    }
    write(file, "last");
    EXPECT_EQ(file.getLogFile(), folder() / "log-20240303_090507.txt");
    std::vector<std::string> names;
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        names.push_back(entry.path().filename().string());
        EXPECT_LE(entry.file_size(), LogFile::maxFileBytes) << names.back();
        total += entry.file_size();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"log-20240303_090507.1.txt", "log-20240303_090507.2.txt",
                                               "log-20240303_090507.3.txt", "log-20240303_090507.txt"}));
    EXPECT_GT(total, LogFile::maxFileBytes * LogFile::rotatedFiles);
    EXPECT_EQ(lines(file.getLogFile()).back(), "[2024-03-03 09:05:07][info] at [Monitoring.cpp][l.29] : last");
}

// A full disk: the file takes no more, which is said once where it can still be read.
TEST_F(LogFileTest, AFileThatRefusesWritesIsSaidOnceOnStandardError) {
    const auto writeOnAFullDisk = [this] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16 * 1024, 16 * 1024};
        LogFile file("skerrowin");
        file.init();
        const auto said = home.home() / "stderr.txt";
        const int stderrFile = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file.getLogFile().empty() || stderrFile < 0 || ::dup2(stderrFile, 2) < 0 ||
            ::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            std::_Exit(2);
        }
        for (int index = 0; index < 100; ++index) {
            write(file, std::string(1024, 'x'));
        }
        const std::string expected =
            "cannot write the log file \"" + file.getLogFile().string() + "\": File too large\n";
        std::_Exit(contents(said) == expected ? 0 : 3);
    };
    EXPECT_EXIT(writeOnAFullDisk(), testing::ExitedWithCode(0), "");
}

TEST_F(LogFileTest, TwoRunsInOneSecondKeepBothFiles) {
    LogFile firstRun("skerrowin");
    firstRun.init();
    write(firstRun, "first run");
    LogFile secondRun("skerrowin");
    secondRun.init();
    write(secondRun, "second run");

    EXPECT_EQ(secondRun.getLogFile(), folder() / "log-20240303_090507-2.txt");
    ASSERT_EQ(lines(firstRun.getLogFile()).size(), 1u);
    EXPECT_NE(lines(firstRun.getLogFile())[0].find("first run"), std::string::npos);
    ASSERT_EQ(lines(secondRun.getLogFile()).size(), 1u);
    EXPECT_NE(lines(secondRun.getLogFile())[0].find("second run"), std::string::npos);
}

// Runs do not fill the disk with their logs: only the newest files of the log's own names are kept, and what
// another program keeps there, a link or a folder, is left alone.
TEST_F(LogFileTest, OpeningAFileRemovesAllButTheNewestLogFiles) {
    std::filesystem::create_directories(folder() / "log-20240102_000000.txt");
    std::ofstream(home.home() / "outside.txt") << "kept";
    std::filesystem::create_symlink(home.home() / "outside.txt", folder() / "log-20240101_000000.txt");
    const std::vector<std::string> newest{
        "log-20990101_000000.txt",   "log-20240302_120000-2.txt", "log-20240302_120000.txt",
        "log-20240302_120000.1.txt", "log-20240301_000009.txt",   "log-20240301_000008.txt",
        "log-20240301_000007.txt",   "log-20240301_000006.txt",   "log-20240301_000005.txt"};
    std::vector<std::string> others{"notes.txt", "log-20240301_000000.txt.bak", "log-2024.txt"};
    for (const auto& name : newest) {
        std::ofstream(folder() / name) << "old run";
    }
    for (int second = 1; second <= 4; ++second) {
        std::ofstream(folder() / ("log-20240301_00000" + std::to_string(second) + ".txt")) << "older run";
    }
    for (const auto& name : others) {
        std::ofstream(folder() / name) << "not a log";
    }
    LogFile file("skerrowin");
    file.init();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        left.push_back(entry.path().filename().string());
    }
    std::vector<std::string> expected = newest;
    expected.insert(expected.end(), others.begin(), others.end());
    expected.insert(expected.end(), {"log-20240303_090507.txt", "log-20240101_000000.txt", "log-20240102_000000.txt"});
    std::ranges::sort(left);
    std::ranges::sort(expected);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contents(home.home() / "outside.txt"), "kept");
}

TEST_F(LogFileTest, ASecondInitClosesTheFirstFileAndWritesToANewOne) {
    LogFile file("skerrowin");
    file.init();
    auto first = file.getLogFile();
    write(file, "before");
    clock->advance(2000);
    file.init();
    write(file, "after");

    EXPECT_EQ(file.getLogFile(), folder() / "log-20240303_090509.txt");
    EXPECT_EQ(lines(first).size(), 1u);
    ASSERT_EQ(lines(file.getLogFile()).size(), 1u);
    EXPECT_NE(lines(file.getLogFile())[0].find("after"), std::string::npos);
}

TEST_F(LogFileTest, WithoutPermissionNothingIsWrittenUntilAnInitWithIt) {
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    LogFile file("skerrowin");
    file.init();
    write(file, "lost");
    EXPECT_FALSE(file.isInit());
    EXPECT_FALSE(std::filesystem::exists(folder()));

    platform::StoragePermission::setStatus(platform::PermissionStatus::granted);
    file.init();
    write(file, "kept");
    ASSERT_EQ(lines(file.getLogFile()).size(), 1u);
    EXPECT_NE(lines(file.getLogFile())[0].find("kept"), std::string::npos);
}

TEST_F(LogFileTest, OnlyAGrantedPermissionOpensTheFile) {
    for (auto status : {platform::PermissionStatus::unknown, platform::PermissionStatus::denied,
                        platform::PermissionStatus::onlyWhenInUse}) {
        platform::StoragePermission::setStatus(status);
        LogFile file("skerrowin");
        file.init();
        EXPECT_FALSE(file.isInit());
    }
}

TEST_F(LogFileTest, ARefusedPermissionLeavesAnOpenFileOpen) {
    LogFile file("skerrowin");
    file.init();
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    file.init();
    EXPECT_TRUE(file.isInit());
    write(file, "still here");
    EXPECT_EQ(lines(file.getLogFile()).size(), 1u);
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeLeavesNoFileOpen) {
    std::filesystem::create_directories(home.home());
    std::ofstream(home.documents()) << "a file where the folder should be";
    LogFile file("skerrowin");
    file.init();
    EXPECT_FALSE(file.isInit());
    write(file, "dropped");
}

TEST_F(LogFileTest, TheApplicationsFileStartsWithTheConnectionEntry) {
    auto file = std::make_shared<LogFile>("skerrowin");
    std::vector<std::shared_ptr<LogProcessing>> processors{std::make_shared<LogTracer>(), file};
    Monitoring::init(clock->now(), "1.11.0", "skerrowin",
                     std::make_shared<impl::FlashMonitoring>(std::make_shared<MultiProcessing>(processors)));
    clock->advance(1000);
    int line = __LINE__ + 1;
    Monitoring::log("warning", "something", "engine");

    auto written = lines(file->getLogFile());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].rfind("[2024-03-03 09:05:07][info] at [Monitoring.cpp][l.", 0), 0u) << written[0];
    EXPECT_EQ(written[0].substr(written[0].find("] : ")), "] : initialize log connection.");
    EXPECT_EQ(written[1],
              "[2024-03-03 09:05:08][warning] at [LogFileTest.cpp][l." + std::to_string(line) + "] : something");
}

} // namespace
} // namespace quorvent::monitoring::process
