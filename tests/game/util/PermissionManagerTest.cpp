#include "game/util/PermissionManager.h"

#include "platform/MainLoop.h"
#include "platform/StoragePermission.h"
#include "platform/display/Stage.h"
#include "platform/events/PermissionEvent.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"
#include "quorvent/monitoring/process/LogFile.h"
#include "quorvent/monitoring/process/MultiProcessing.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::PermissionStatus;
using platform::StoragePermission;
using quorvent::monitoring::Monitoring;
using quorvent::monitoring::process::LogFile;
using util::PermissionManager;

namespace {

// Logging as the game installs it, with a log file that opens only once the question is settled, and a
// stage whose frames drive the poll.
class PermissionManagerTest : public ::testing::Test {
protected:
    PermissionManagerTest() : stage(std::make_shared<platform::display::Stage>(loop)) {}
    ~PermissionManagerTest() override {
        Monitoring::reset();
        StoragePermission::setStatus(PermissionStatus::granted);
    }

    void ask(PermissionStatus status) {
        StoragePermission::setStatus(status);
        logFile = std::make_shared<LogFile>("game");
        std::vector<std::shared_ptr<quorvent::monitoring::LogProcessing>> processors{logFile};
        Monitoring::init(0, "test", "test",
                         std::make_shared<quorvent::monitoring::impl::FlashMonitoring>(
                             std::make_shared<quorvent::monitoring::process::MultiProcessing>(processors)));
        manager.askPermission();
    }

    testsupport::TempHome home;
    platform::MainLoop& loop = platform::MainLoop::instance();
    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<LogFile> logFile;
    std::vector<bool> answers;
    PermissionManager manager{[this](bool granted) { answers.push_back(granted); }};
};

TEST_F(PermissionManagerTest, AGrantedPermissionAnswersAtOnce) {
    ask(PermissionStatus::granted);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(logFile->isInit());
    loop.runFrame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The platform's answer arrives as the probe file's event; only statuses other than granted refuse.
TEST_F(PermissionManagerTest, TheAnswerOfThePermissionEventCounts) {
    for (const PermissionStatus status : {PermissionStatus::denied, PermissionStatus::onlyWhenInUse}) {
        answers.clear();
        ask(status);
        EXPECT_TRUE(answers.empty()) << "never inside the request";
        loop.runFrame();
        loop.runFrame();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(logFile->isInit());
    }
}

// An answer given late shows only as a new status, which the enter-frame poll sees; the probe's event
// and the poll never both count.
TEST_F(PermissionManagerTest, ALateAnswerIsSeenByThePoll) {
    ask(PermissionStatus::unknown);
    loop.runFrame();
    loop.runFrame();
    EXPECT_TRUE(answers.empty());
    StoragePermission::setStatus(PermissionStatus::granted);
    loop.runFrame();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(logFile->isInit());

    StoragePermission::setStatus(PermissionStatus::denied);
    loop.runFrame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PermissionManagerTest, AnEventAndAPollSeeingTheSameAnswerCallBackOnce) {
    ask(PermissionStatus::denied);
    // The status moves in the same frame as the event's gap: both would see an answer.
    StoragePermission::setStatus(PermissionStatus::unknown);
    loop.runFrame();
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

} // namespace
