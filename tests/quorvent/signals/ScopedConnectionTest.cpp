/*
 * Checks that a ScopedConnection ties a listener's registration to its own lifetime. The tests
 * register through a connection, then end it by scope, assignment, move, disconnect or loss of the
 * signal, and confirm by dispatching and counting what is left. A connection removes just the
 * registration it made, at most once, and must cope with the signal going first.
 */
#include "quorvent/signals/ScopedConnection.h"

#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorvent::signals::Listener;
using quorvent::signals::ScopedConnection;
using quorvent::signals::Signal0;
using quorvent::signals::Signal1;

class Counter {
public:
    void onValue(const int& value) { heard.push_back(value); }

    std::vector<int> heard;
};

TEST(ScopedConnectionTest, TheListenerLeavesTheSignalWhenTheConnectionGoes) {
    Signal1<int> signal;
    Counter counter;
    {
        // The inner block ends the connection while signal and counter live on, so the second
        // dispatch shows that the destructor removed the listener.
        const ScopedConnection connection(signal, {&counter, &Counter::onValue});
        EXPECT_TRUE(connection.connected());
        signal.dispatch(1);
    }
    signal.dispatch(2);
    EXPECT_EQ(counter.heard, std::vector<int>{1});
    EXPECT_EQ(signal.numListeners(), 0);
}

TEST(ScopedConnectionTest, ConnectionsOfDifferentSignalsLiveInOneList) {
    Signal0 plain;
    Signal1<std::string> named;
    int calls = 0;
    // ScopedConnection carries no signal type of its own, which lets connections to signals with
    // different arguments share one vector.
    std::vector<ScopedConnection> connections;
    connections.emplace_back(plain, [&calls] { ++calls; });
    connections.emplace_back(named, [&calls](const std::string&) { ++calls; });
    // Moving the list keeps every registration exactly once.
    std::vector<ScopedConnection> moved = std::move(connections);
    plain.dispatch();
    named.dispatch("x");
    EXPECT_EQ(calls, 2);
    moved.clear();
    plain.dispatch();
    named.dispatch("x");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(plain.numListeners() + named.numListeners(), 0);
}

TEST(ScopedConnectionTest, AssigningOrDisconnectingRemovesTheEarlierRegistration) {
    Signal0 signal;
    int first = 0;
    int second = 0;
    ScopedConnection connection(signal, [&first] { ++first; });
    // The temporary is destroyed right after the assignment, so it must have given up its
    // registration; otherwise second would be removed at once and stay at 0.
    connection = ScopedConnection(signal, [&second] { ++second; });
    signal.dispatch();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
    signal.dispatch();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(signal.numListeners(), 0);
}

// Its own registration only: once removed by someone else, the same listener added again stays.
TEST(ScopedConnectionTest, TheSameListenerAddedAgainByOthersIsLeftAlone) {
    Signal0 signal;
    int calls = 0;
    const Listener<> listener([&calls] { ++calls; });
    {
        const ScopedConnection connection(signal, listener);
        // This ends the connection's registration from outside. The add below makes a new one with
        // an equal listener, so the destructor cannot decide by listener identity alone.
        signal.removeAll();
        EXPECT_FALSE(connection.connected());
        signal.add(listener);
    }
    signal.dispatch();
    EXPECT_EQ(calls, 1);
}

// Under the sanitizers a touch of the gone signal fails the test.
TEST(ScopedConnectionTest, ASignalThatGoesFirstLeavesNothingToRemove) {
    auto signal = std::make_unique<Signal0>();
    ScopedConnection connection(*signal, [] {});
    signal.reset();
    EXPECT_FALSE(connection.connected());
    // Disconnecting after the signal is gone must do nothing.
    connection.disconnect();
}

TEST(ScopedConnectionTest, AListenerMayDropItsOwnConnectionWhileTheSignalDispatches) {
    Signal0 signal;
    int calls = 0;
    // The pointer is filled with an empty connection first because the closure assigned next has
    // to capture it by reference. Its reset destroys the connection in the middle of the dispatch
    // that is calling it.
    auto connection = std::make_unique<ScopedConnection>();
    *connection = ScopedConnection(signal, [&] {
        ++calls;
        connection.reset();
    });
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.numListeners(), 0);
}

} // namespace
