/*
 * Checks that a log position is that of the calling code and that a source path turns into a
 * dotted class name. Expected line numbers are computed from __LINE__ just above the call, so a
 * line inserted between the two breaks the test. The path cases call classNameOf() directly and
 * need no log.
 */
#include "quorvent/monitoring/PosInfos.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/L.h"
#include "quorvent/monitoring/Monitoring.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace quorvent::monitoring {
namespace {

// The default argument is evaluated where whereCalled() is called; built inside the body, the
// position would be that of this function.
PosInfos whereCalled(PosInfos pos = PosInfos()) {
    return pos;
}

// Named after this file, so its constructor is told apart as "new".
struct PosInfosTest {
    PosInfosTest() : pos(whereCalled()) {}
    PosInfos pos;
};

TEST(PosInfos, RecordsTheCallersPosition) {
    int line = __LINE__ + 1;
    PosInfos pos = whereCalled();
    EXPECT_EQ(pos.lineNumber(), line);
    EXPECT_EQ(pos.fileName(), "PosInfosTest.cpp");
    EXPECT_EQ(pos.methodName(), "TestBody");
    EXPECT_EQ(pos.className(), "quorvent.monitoring.PosInfosTest");
}

TEST(PosInfos, AConstructorOfTheFilesClassIsNew) {
    EXPECT_EQ(PosInfosTest().pos.methodName(), "new");
}

TEST(PosInfos, MonitoringLogRecordsTheLineOfItsCaller) {
    testsupport::RecordingLog log;
    // Both calls must stay on the next two lines. The second is expected at line + 1, which also
    // shows that L::warning passes on its caller's position and not its own.
    int line = __LINE__ + 1;
    Monitoring::log(Criticality::info, "here");
    L::warning("there", "area");

    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].lineNumber, line);
    EXPECT_EQ(log.entries()[0].fileName, "PosInfosTest.cpp");
    EXPECT_EQ(log.entries()[1].lineNumber, line + 1);
    EXPECT_EQ(log.entries()[1].fileName, "PosInfosTest.cpp");
}

struct ClassNameCase {
    std::string path;
    std::string className;
};

std::ostream& operator<<(std::ostream& out, const ClassNameCase& test) {
    return out << test.path;
}

class ClassNameOfPath : public ::testing::TestWithParam<ClassNameCase> {};

TEST_P(ClassNameOfPath, IsTheDottedPackagePath) {
    EXPECT_EQ(PosInfos::classNameOf(GetParam().path), GetParam().className);
}

// Folders below src and tests become the package, but game is dropped while quorvent and platform
// stay: src/game/hud/Hud.cpp gives hud.Hud. A path outside these keeps only the file's bare name.
INSTANTIATE_TEST_SUITE_P(
    Paths, ClassNameOfPath,
    ::testing::Values(ClassNameCase{"/home/dev/skerrowin/src/quorvent/core/entity/Entity.cpp",
                                    "quorvent.core.entity.Entity"},
                      ClassNameCase{"/home/dev/skerrowin/src/game/hud/Hud.cpp", "hud.Hud"},
                      ClassNameCase{"/home/dev/skerrowin/src/game/Application.cpp", "Application"},
                      ClassNameCase{"/home/dev/skerrowin/src/platform/MainLoop.h", "platform.MainLoop"},
                      ClassNameCase{"src/quorvent/signals/Signal1.h", "quorvent.signals.Signal1"},
                      ClassNameCase{"/home/dev/skerrowin/tests/game/hud/HudTest.cpp", "hud.HudTest"},
                      ClassNameCase{"/elsewhere/main.cpp", "main"}, ClassNameCase{"Loose.cpp", "Loose"}));

TEST(PosInfos, AFileOfThisCheckoutOutsideTheLayersHasItsBareName) {
    std::string path = __FILE__;
    // Cuts this file's own path off to get the root of the checkout. If the file moves, the text
    // searched for must follow, because on a miss substr() keeps the whole path.
    auto root = path.substr(0, path.find("tests/quorvent/monitoring/PosInfosTest.cpp"));
    EXPECT_EQ(PosInfos::classNameOf(root + "apps/skerrowin/main.cpp"), "main");
    EXPECT_EQ(PosInfos::classNameOf(root + "src/game/hud/Hud.cpp"), "hud.Hud");
}

} // namespace
} // namespace quorvent::monitoring
