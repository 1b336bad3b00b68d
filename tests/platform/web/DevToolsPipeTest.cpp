#include "platform/web/DevToolsPipe.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::web {
namespace {

// Our pipe on one end of a socket pair; the test plays the browser on the other.
class DevToolsPipeTest : public ::testing::Test {
protected:
    DevToolsPipeTest() {
        int sockets[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        pipe.emplace(FileDescriptor(sockets[0]));
        browser = FileDescriptor(sockets[1]);
        handlers.text = [this](std::string_view text) { texts.emplace_back(text); };
        handlers.skipped = [this](std::string_view head, std::string_view tail, std::size_t bytes) {
            skipped.push_back({std::string(head), std::string(tail), bytes});
        };
    }

    // Our side is served whenever the socket is full, as the loop would.
    void browserWrites(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = ::send(browser.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(count));
            } else {
                ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
                ASSERT_TRUE(pipe->serve(handlers));
            }
        }
    }

    std::string browserReads() {
        std::string bytes(64, '\0');
        const ssize_t count = ::recv(browser.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return bytes;
    }

    std::optional<DevToolsPipe> pipe;
    FileDescriptor browser;
    DevToolsPipe::Handlers handlers;
    std::vector<std::string> texts;
    struct Skipped {
        std::string head;
        std::string tail;
        std::size_t bytes;
    };
    std::vector<Skipped> skipped;
};

TEST_F(DevToolsPipeTest, SendsEachTextFollowedByAZeroByte) {
    EXPECT_TRUE(pipe->send(R"({"id":1})"));
    EXPECT_TRUE(pipe->send(""));
    EXPECT_FALSE(pipe->send(std::string("a\0b", 3)));
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_EQ(browserReads(), std::string("{\"id\":1}\0\0", 10));
}

// An acknowledgement sent by a handler reaches the browser in the same serve, not the next one.
TEST_F(DevToolsPipeTest, WhatAHandlerSendsGoesOutInTheSameServe) {
    handlers.text = [this](std::string_view text) { pipe->send(std::string("ack ") + std::string(text)); };
    browserWrites(std::string("frame\0", 6));
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_EQ(browserReads(), std::string("ack frame\0", 10));
}

TEST_F(DevToolsPipeTest, HandsOverTextsHoweverTheyArriveSplit) {
    browserWrites(std::string("first\0sec", 9));
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_EQ(texts, std::vector<std::string>{"first"});
    browserWrites(std::string("ond\0\0third\0", 11));
    EXPECT_TRUE(pipe->serve(handlers));
    // A slow run may spend one serve's time on fewer of them; the rest waits for the next serve.
    while (pipe->backlog().toHandOver && pipe->serve(handlers)) {
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "", "third"}));
}

// A text too long is handed over by its start and end alone, whether it arrived whole in one read or over many:
// which page's request it is can be told from them.
TEST_F(DevToolsPipeTest, SkipsATextTooLongKeepingItsStartAndEndAndGoesOnWithTheNext) {
    for (const std::size_t extra : {std::size_t{1}, std::size_t{5} << 20}) {
        SCOPED_TRACE(extra);
        skipped.clear();
        texts.clear();
        std::string longText = "start" + std::string(DevToolsPipe::maxTextBytes + extra, 'x') + "end";
        for (std::size_t at = 0; at < longText.size(); at += 4093) {
            longText[at] = static_cast<char>('a' + at % 26);
        }
        browserWrites(longText);
        browserWrites(std::string("\0next\0", 6));
        while (texts.empty() && pipe->serve(handlers)) {
        }
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(skipped[0].head, longText.substr(0, DevToolsPipe::maxHeadBytes));
        EXPECT_EQ(skipped[0].tail, longText.substr(longText.size() - DevToolsPipe::maxTailBytes));
        EXPECT_EQ(skipped[0].bytes, longText.size());
        EXPECT_EQ(texts, std::vector<std::string>{"next"});
    }
}

// Handling the texts of a flood may take longer than a frame can give: the rest waits, in order.
TEST_F(DevToolsPipeTest, HandsOverNoLongerThanItsTimeAllowsAndKeepsTheRest) {
    std::string flood;
    for (int index = 0; index < 40; ++index) {
        flood += std::to_string(index) + '\0';
    }
    browserWrites(flood);
    handlers.text = [this](std::string_view text) {
        texts.emplace_back(text);
        std::this_thread::sleep_for(DevToolsPipe::maxTimePerServe / 2);
    };
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_GE(texts.size(), 1u);
    EXPECT_LE(texts.size(), 3u);
    // Texts still wait: the browser's silence cannot be judged yet, and the loop serves the pipe again at once.
    EXPECT_FALSE(pipe->caughtUp());
    EXPECT_TRUE(pipe->backlog().toHandOver);
    while (texts.size() < 40 && pipe->serve(handlers)) {
    }
    ASSERT_EQ(texts.size(), 40u);
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_TRUE(pipe->caughtUp());
    EXPECT_FALSE(pipe->backlog().toHandOver);
    for (int index = 0; index < 40; ++index) {
        EXPECT_EQ(texts[static_cast<std::size_t>(index)], std::to_string(index));
    }
}

// What the socket does not take waits for a later serve, which the loop makes once the socket takes more.
TEST_F(DevToolsPipeTest, KeepsTheOutputTheSocketDoesNotTake) {
    const std::string text(std::size_t{1} << 20, 'x');
    EXPECT_TRUE(pipe->send(text));
    EXPECT_TRUE(pipe->serve(handlers));
    EXPECT_TRUE(pipe->backlog().toSend);
    std::size_t received = 0;
    std::string bytes(65536, '\0');
    while (received < text.size() + 1) {
        const ssize_t count = ::recv(browser.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);
        received += count > 0 ? static_cast<std::size_t>(count) : 0;
        ASSERT_TRUE(pipe->serve(handlers));
    }
    EXPECT_EQ(received, text.size() + 1);
    EXPECT_FALSE(pipe->backlog().toSend);
}

TEST_F(DevToolsPipeTest, ReportsTheBrowserGone) {
    browserWrites(std::string("last\0", 5));
    browser.close();
    EXPECT_FALSE(pipe->serve(handlers));
    EXPECT_EQ(texts, std::vector<std::string>{"last"});
    EXPECT_FALSE(pipe->open());
    EXPECT_FALSE(pipe->send("more"));
}

} // namespace
} // namespace platform::web
