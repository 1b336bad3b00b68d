#include "game/MachineSettings.h"

#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using quorvent::standard::file::configuration::Parameters;

class MachineSettingsTest : public testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const auto path = home.home() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
};

// Only the installed content takes the machine's file, however the folder is named; any other plays as it is.
TEST_F(MachineSettingsTest, OnlyTheInstalledContentTakesTheMachinesFile) {
    const auto installed = home.home() / "usr/share/skerrowin";
    const auto file = write("etc/skerrowin/config.cfg", "default-end-url=https://platform.example/student\n");
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(home.home() / "elsewhere");
    std::filesystem::create_directory_symlink(installed, home.home() / "linked");
    struct Case {
        const char* what;
        std::filesystem::path content;
        bool takesIt;
    };
    const std::vector<Case> cases{
        {"the installed content", installed, true},
        {"the same named with a detour", home.home() / "usr/share/../share/skerrowin/", true},
        {"the same through a link", home.home() / "linked", true},
        {"another folder", home.home() / "elsewhere", false},
        {"a folder that is not there", home.home() / "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto settings = MachineSettings::forContent(c.content, installed, file);
        EXPECT_EQ(settings.file(), c.takesIt ? std::optional(file) : std::nullopt);
    }
    EXPECT_EQ(log.problems(), "");
}

// A missing file is quietly none; one that cannot be read or is too large is none, with a warning naming it; the
// cap itself is read. A pipe in the file's place does not hold the start up.
TEST_F(MachineSettingsTest, WhatCannotBeReadIsNamedAndLeftOut) {
    const auto fifo = home.home() / "pipe.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(home.home() / "folder.cfg");
    struct Case {
        const char* what;
        std::filesystem::path file;
        bool read;
        bool warned;
    };
    const std::vector<Case> cases{
        {"missing", home.home() / "none.cfg", false, false},
        {"a folder", home.home() / "folder.cfg", false, true},
        {"a pipe", fifo, false, true},
        {"over the cap", write("large.cfg", std::string(MachineSettings::maxFileBytes + 1, 'x')), false, true},
        {"at the cap", write("full.cfg", std::string(MachineSettings::maxFileBytes, '-')), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(MachineSettings::read(c.file).file().has_value(), c.read);
        EXPECT_EQ(log.mentions("warning", "The settings \"" + c.file.string() + "\" cannot be read"), c.warned)
            << log.problems();
    }
}

// The file's keys win over the content's, may use its values, and a bad line is named by file and number.
TEST_F(MachineSettingsTest, ItsKeysWinAndABadLineIsNamed) {
    Parameters parameters("base=https://platform.example\ndefault-end-url=\ngui-file=gui\n");
    const auto file = write("config.cfg", "-- The school's portal:\nDefault-End-URL={base}/student\nportal\n");
    MachineSettings::read(file).applyTo(parameters);
    EXPECT_EQ(parameters.getValue("default-end-url"), "https://platform.example/student");
    EXPECT_EQ(parameters.getValue("gui-file"), "gui");
    EXPECT_EQ(log.problems(), "warning: Configuration \"" + file.string() + "\" line 3 holds no '=' and is skipped.\n");
    EXPECT_TRUE(log.contains(
        "info", "The settings \"" + file.string() + "\" set default-end-url over the content's configuration"));

    // No settings change nothing.
    MachineSettings().applyTo(parameters);
    EXPECT_EQ(parameters.getValue("default-end-url"), "https://platform.example/student");
}

} // namespace
