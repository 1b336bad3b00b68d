/*
 * Drives a MainLoop by hand through frames and waits, and checks what ran by the order of the
 * strings each callback appends to one list. A frame has two parts here: a gap, in which posted
 * callbacks and released objects are dealt with, then the enter-frame listeners. Posting, adding
 * or removing from inside either part is what most of the cases probe. The descriptor cases use
 * real sockets and let real time pass, while a virtual clock stands in where a time must be exact.
 * The last case destroys a loop that still has work pending.
 */
#include "platform/MainLoop.h"

#include "platform/Clock.h"
#include "platform/FileDescriptor.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The test framework builds a new fixture for each test, so both members start empty. Members are
// destroyed in reverse order, so `calls` goes before `loop`: nothing left pending in the loop may
// write to `calls` from a destructor.
class MainLoopTest : public ::testing::Test {
protected:
    MainLoop loop;
    std::vector<std::string> calls;
};

TEST_F(MainLoopTest, PostedCallbacksWaitForTheGapBeforeTheNextFrame) {
    loop.addEnterFrame([this] { calls.push_back("frame"); });
    loop.post([this] { calls.push_back("first"); });
    loop.post([this] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(loop.pendingCallbacks(), 2u);

    // The listener was registered before either post, yet runs last: the gap comes first in a
    // frame, and its callbacks keep the order they were posted in.
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "frame"}));
    EXPECT_EQ(loop.pendingCallbacks(), 0u);
}

TEST_F(MainLoopTest, ACallbackPostedByACallbackWaitsForTheNextGap) {
    loop.addEnterFrame([this] { calls.push_back("frame"); });
    loop.post([this] {
        calls.push_back("outer");
        // This post happens while the gap is under way, so it is not due in it. "inner" therefore
        // comes after the first "frame" and before the second.
        loop.post([this] { calls.push_back("inner"); });
    });

    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "frame"}));
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "frame", "inner", "frame"}));
}

// What a gap's callback posts with postInGap runs in that gap, after what was due, and so on down a chain;
// posted from a frame (or before any gap) it waits for the next gap as post() does.
TEST_F(MainLoopTest, AChainPostedInGapRunsInTheGapUnderWay) {
    // The last entry is "chained again" in the first frame and "from a frame" in the second, so
    // both frames post. What the second one posts is still pending when the test ends.
    loop.addEnterFrame([this] {
        if (calls.empty() || calls.back() != "frame") {
            loop.postInGap([this] { calls.push_back("from a frame"); });
        }
        calls.push_back("frame");
    });
    // No gap is under way yet, so this joins the same queue as the post() below and runs ahead of
    // "due" only because it was posted earlier.
    loop.postInGap([this] {
        calls.push_back("first");
        loop.postInGap([this] {
            calls.push_back("chained");
            loop.postInGap([this] { calls.push_back("chained again"); });
        });
    });
    loop.post([this] { calls.push_back("due"); });

    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "due", "chained", "chained again", "frame"}));
    loop.runFrame();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first", "due", "chained", "chained again", "frame", "from a frame", "frame"}));
}

// A chain without end (an answer that asks again at once) still lets the frames run.
TEST_F(MainLoopTest, AChainLongerThanTheBoundGoesOnInTheNextGap) {
    int runs = 0;
    // The lambda reposts itself through a reference to `again`, so a copy left in the loop must
    // not be run once the test body has returned.
    std::function<void()> again = [&] {
        ++runs;
        loop.postInGap(again);
    };
    loop.addEnterFrame([this] { calls.push_back("frame"); });
    loop.post(again);

    loop.runFrame();
    // The one posted callback runs as due, then each chained round runs one more. With a bound of
    // 4 that is 5 runs in the first gap; the callback left over is due in the second, which makes
    // 10 in all.
    EXPECT_EQ(runs, 1 + MainLoop::maxChainedRounds);
    EXPECT_EQ(calls, (std::vector<std::string>{"frame"}));
    EXPECT_EQ(loop.pendingCallbacks(), 1u);
    loop.runFrame();
    EXPECT_EQ(runs, 2 + 2 * MainLoop::maxChainedRounds);
}

TEST_F(MainLoopTest, CallbacksPostedDuringAFrameRunBeforeTheNextOne) {
    loop.addEnterFrame([this] {
        calls.push_back("frame");
        // The second frame posts a "done" as well, but no gap follows it, so the list ends with
        // "frame".
        loop.post([this] { calls.push_back("done"); });
    });
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"frame", "done", "frame"}));
}

TEST_F(MainLoopTest, ListenersAddedDuringAFrameStartWithTheNext) {
    loop.addEnterFrame([this] {
        calls.push_back("a");
        // True only in the first call of "a", so "b" is added once, while the listeners of that
        // frame are being gone through.
        if (calls.size() == 1) {
            loop.addEnterFrame([this] { calls.push_back("b"); });
        }
    });
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(MainLoopTest, AListenerRemovedDuringAFrameIsNotCalledAnyMore) {
    // The listener below captures this by reference and reads it only when a frame runs, by which
    // time it holds the id assigned after the second registration.
    MainLoop::ListenerId second = 0;
    loop.addEnterFrame([&] {
        calls.push_back("first");
        // The removal comes before the second listener's turn in the same frame, so the loop has
        // to notice it during the pass and not only between frames.
        loop.removeEnterFrame(second);
    });
    second = loop.addEnterFrame([this] { calls.push_back("second"); });
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(MainLoopTest, AListenerCanRemoveItself) {
    MainLoop::ListenerId self = 0;
    int count = 0;
    self = loop.addEnterFrame([&] {
        ++count;
        // The listener is taken out while its own function is still running, so what it captured
        // must stay alive until it returns.
        loop.removeEnterFrame(self);
    });
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(count, 1);
}

// A modal wait that runs frames from inside a listener: the outer frame still reaches its later listeners.
TEST_F(MainLoopTest, AFrameRunFromAListenerLeavesTheOuterFrameWhole) {
    loop.addEnterFrame([this] {
        calls.push_back("a");
        // Keeps the nesting to one level. The outer "a" makes the size 1 and runs a frame inside;
        // that frame adds "a" and "b", its own "a" finding the size at 2; then the outer frame
        // goes on to its "b".
        if (calls.size() == 1) {
            loop.runFrame();
        }
    });
    loop.addEnterFrame([this] { calls.push_back("b"); });
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "b"}));
    loop.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "b", "a", "b"}));
}

TEST_F(MainLoopTest, RunPacesFramesOnTheClockUntilStopped) {
    testsupport::ScopedVirtualClock clock;
    // 50 frames a second make a period of 1000 / 50 = 20 ms. The virtual clock jumps over each
    // wait, so the times are exactly 0, 20, 40 and 60.
    loop.setFrameRate(50);
    std::vector<int32_t> frameTimes;
    loop.addEnterFrame([&] {
        frameTimes.push_back(clock->getTimer());
        if (frameTimes.size() == 4) {
            // Stopping inside the fourth frame must also skip the wait after it, or the clock
            // would end at 80.
            loop.stop();
        }
    });
    loop.run();
    EXPECT_EQ(frameTimes, (std::vector<int32_t>{0, 20, 40, 60}));
    EXPECT_EQ(clock->getTimer(), 60);
}

// Two ends of a stream socket; what is written to `far` is readable at `near`.
struct SocketPair {
    SocketPair() {
        int ends[2] = {-1, -1};
        // A constructor cannot use the ASSERT macros, which return from the function. On failure
        // both ends stay -1 and the test goes on with the failure noted.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        near = FileDescriptor(ends[0]);
        far = FileDescriptor(ends[1]);
    }
    void write(const std::string& text) const {
        EXPECT_EQ(::write(far.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    std::string read() const {
        // One call takes at most 16 bytes; a longer text needs further calls. Without waiting, an
        // empty socket gives -1 and a closed one 0, and both come back as an empty string.
        char buffer[16];
        const ssize_t count = ::recv(near.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
    }
    FileDescriptor near;
    FileDescriptor far;
};

TEST_F(MainLoopTest, TheWaitForAFrameServesWatchedDescriptorsAsTheyBecomeReadable) {
    SocketPair served;
    SocketPair removed;
    std::string read;
    // What the first reading answers comes in the same wait.
    loop.addReadable(served.near.get(), [&] {
        read += served.read();
        if (read == "ab") {
            served.write("c");
        }
    });
    // Added and removed at once, so the byte written below makes the socket readable with nobody
    // watching it. Had the removal failed, "removed" would turn up in `calls`.
    loop.removeReadable(loop.addReadable(removed.near.get(), [&] { calls.push_back("removed"); }));
    removed.write("x");
    served.write("ab");

    auto& clock = Clock::current();
    const double until = clock.getTimer() + 200.0;
    loop.waitUntil(until);
    EXPECT_EQ(read, "abc");
    EXPECT_TRUE(calls.empty());
    // The wait lasts its whole time however soon the descriptors are served.
    EXPECT_GE(clock.getTimer(), static_cast<int32_t>(until));
}

// An owner that read more than it handed over, or that has output its descriptor did not take, is served again
// within the wait though nothing more comes to read.
TEST_F(MainLoopTest, TheWaitServesAWatchAgainWhileItHasWorkLeft) {
    SocketPair reading;
    std::string held;
    std::string handed;
    loop.addReadable(
        reading.near.get(),
        [&] {
            // All of "abc" is read the first time, but one character is handed over per call. The
            // second and third calls read nothing and are owed to the backlog alone; substr and
            // erase at 0 are harmless on an empty string.
            held += reading.read();
            handed += held.substr(0, 1);
            held.erase(0, 1);
        },
        [&] {
            // The first flag reports input already read but not handed over, the second output
            // still to be sent.
            return MainLoop::Backlog{!held.empty(), false};
        });
    reading.write("abc");

    SocketPair writing;
    std::size_t filled = 0;
    const std::string chunk(4096, 'x');
    // Fills the socket until a send fails, counting partial sends too. It must not block, as
    // nobody reads the other end yet. The failed send adds nothing to `filled` and ends the loop.
    for (ssize_t sent = 0; sent >= 0; filled += sent > 0 ? static_cast<std::size_t>(sent) : 0) {
        sent = ::send(writing.near.get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
    }
    std::string unsent = "end";
    loop.addReadable(
        writing.near.get(),
        [&] {
            // A full socket makes send return -1, which max turns into erasing nothing, so "end"
            // is kept for the next try.
            unsent.erase(0,
                         std::max<ssize_t>(0, ::send(writing.near.get(), unsent.data(), unsent.size(), MSG_DONTWAIT)));
        },
        [&] {
            return MainLoop::Backlog{false, !unsent.empty()};
        });
    // Makes room from a second thread while this one sits in waitUntil. It reads exactly `filled`
    // bytes, so "end" is left in the socket; an error or a closed end counts as all of them, so
    // the loop cannot spin.
    std::thread reader([&] {
        std::string buffer(65536, '\0');
        for (std::size_t read = 0; read < filled;) {
            const ssize_t count = ::read(writing.far.get(), buffer.data(), std::min(buffer.size(), filled - read));
            read += count > 0 ? static_cast<std::size_t>(count) : filled;
        }
    });
    loop.waitUntil(Clock::current().getTimer() + 500.0);
    // Joined before the sockets and counters it uses go out of scope; destroying a thread that was
    // not joined would end the program.
    reader.join();
    EXPECT_EQ(handed, "abc");
    EXPECT_EQ(unsent, "");
}

// Something new for the next frame to show brings it forward, though no sooner than three quarters of a period
// after the last frame began nor half a period before its time: frames woken each time keep to the count of the
// periods.
TEST_F(MainLoopTest, AWakeBringsTheNextFrameForwardWithinItsPeriod) {
    SocketPair pair;
    loop.addReadable(pair.near.get(), [&] {
        if (!pair.read().empty()) {
            loop.wake();
        }
    });
    auto& clock = Clock::current();
    constexpr double period = 1000;
    const double started = clock.getTimer();
    double due = started;
    std::vector<double> came;
    for (int frame = 1; frame <= 3; ++frame) {
        loop.runFrame();
        // Written before the wait begins, so the byte is readable at once and each of the three
        // waits is woken.
        pair.write("a");
        due = loop.waitForFrame(due, period);
        // The due time moves by whole periods (1000, 2000, 3000 after the start) even though the
        // frames come early, so waking does not speed up the count.
        EXPECT_EQ(due, started + frame * period);
        came.push_back(clock.getTimer() - started);
    }
    // The later of the two limits holds. First frame: 0 + 750 against 1000 - 500 gives 750.
    // Second: 750 + 750 against 2000 - 500 gives 1500. Third: 1500 + 750 = 2250 against 3000 - 500
    // gives 2500.
    EXPECT_GE(came[0], 0.75 * period);
    EXPECT_LT(came[0], period) << "the first frame came " << came[0] << " ms after the start, unwoken";
    EXPECT_GE(came[2], 2.5 * period);
    EXPECT_LT(came[2], 3 * period) << "the third frame came " << came[2] << " ms after the start, unwoken";
}

TEST_F(MainLoopTest, AClockThatJumpsIsNotWaitedOnForDescriptors) {
    testsupport::ScopedVirtualClock clock;
    SocketPair pair;
    loop.addReadable(pair.near.get(), [&] { calls.push_back("read"); });
    pair.write("a");
    // The virtual clock reaches 1000 without real time passing, so the byte already waiting is not
    // served on the way.
    loop.waitUntil(1000);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(clock->getTimer(), 1000);
}

TEST_F(MainLoopTest, FrameRateKeepsItsValueWhenGivenNonsense) {
    loop.setFrameRate(30);
    loop.setFrameRate(0);
    loop.setFrameRate(-5);
    // NaN compares false with everything, so a plain test for zero or less would let it through.
    loop.setFrameRate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(loop.frameRate(), 30);
}

TEST_F(MainLoopTest, AnObjectReleasedLaterIsDroppedInTheNextGapBeforeTheFrame) {
    auto object = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = object;
    loop.addEnterFrame([&] { calls.push_back(watched.expired() ? "frame after drop" : "frame before drop"); });
    // Moving gives the loop the only owning pointer. A copy kept here would hold the object alive
    // and `watched` would not expire.
    loop.releaseLater(std::move(object));
    EXPECT_FALSE(watched.expired());

    loop.runFrame();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(calls, (std::vector<std::string>{"frame after drop"}));
}

TEST_F(MainLoopTest, AnObjectReleasedDuringAGapOutlivesItAndNullIsIgnored) {
    std::weak_ptr<int> watched;
    loop.post([&] {
        auto object = std::make_shared<int>(7);
        watched = object;
        loop.releaseLater(std::move(object));
        loop.releaseLater(nullptr);
    });
    loop.runFrame();
    EXPECT_FALSE(watched.expired());
    // One entry, not two: the object waits for the next gap as a posted callback would, and the
    // null pointer added nothing.
    EXPECT_EQ(loop.pendingCallbacks(), 1u);
    loop.runFrame();
    EXPECT_TRUE(watched.expired());
}

// A download in flight at exit holds, in a pending callback, an object that leaves the frames and posts
// as it goes.
TEST(MainLoopEndTest, WhatPendingCallbacksHoldCanStillUseTheLoopAsTheyGo) {
    // Declared outside the block so that it outlives the loop, whose destruction makes the holder
    // write to it.
    std::vector<std::string> dropped;
    {
        auto loop = std::make_unique<MainLoop>();
        const MainLoop::ListenerId listener = loop->addEnterFrame([] {});
        class Holder {
        public:
            Holder(MainLoop& loop, MainLoop::ListenerId listener, std::vector<std::string>& dropped)
                : m_loop(loop), m_listener(listener), m_dropped(dropped) {}
            // Runs while the loop is being destroyed and calls back into it three ways. The loop's
            // listeners and queues must therefore still be usable when it lets go of its pending
            // callbacks.
            ~Holder() {
                m_loop.removeEnterFrame(m_listener);
                m_loop.post([] {});
                m_loop.cancel(1);
                m_dropped.push_back("holder");
            }

        private:
            MainLoop& m_loop;
            MainLoop::ListenerId m_listener;
            std::vector<std::string>& m_dropped;
        };
        auto holder = std::make_shared<Holder>(*loop, listener, dropped);
        // The callback keeps a copy and releaseLater takes the original, so two pending entries
        // share the holder. It is destroyed once, with the later of them, hence the single
        // "holder".
        loop->postAt(1000, [holder] {});
        loop->releaseLater(std::move(holder));
    }
    EXPECT_EQ(dropped, std::vector<std::string>{"holder"});
}

} // namespace
} // namespace platform
