/*
 * Tests a loader that reads web addresses over HTTP and application files from disk, and reports
 * through listeners. The fixture wires the loader's listeners to a record; a test sets up routes
 * or files, starts a load, runs the main loop until an outcome is recorded, and compares events,
 * their order and the data kept. The record has to be emptied before a loader is used again,
 * because the wait looks only at whether an outcome is there. The application folder is state
 * shared by the whole process, so the fixture clears it after each test.
 */
#include "platform/net/URLLoader.h"

#include "platform/Folders.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RunUntil.h"
#include "support/ScopedTransferTimeLimit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
namespace {

using testsupport::HttpResponse;
using testsupport::runFrames;
using testsupport::runUntil;

// What one loader delivered, in order.
struct Record {
    std::vector<events::ProgressEvent> progress;
    std::vector<int32_t> statuses;
    int completions = 0;
    std::vector<events::IOErrorEvent> ioErrors;
    std::vector<events::SecurityErrorEvent> securityErrors;
    // The lists above keep the events by kind; this one keeps the order between the kinds.
    std::vector<std::string> order;

    // Counts the events that end a load. Progress and HTTP status only accompany one, so a
    // finished load must give exactly 1 here.
    int outcomes() const { return completions + static_cast<int>(ioErrors.size() + securityErrors.size()); }
};

// Makes content in which lost, repeated or swapped blocks show. As 7 is odd, each full run of 256
// bytes holds every value once, and index / 256 shifts the pattern from run to run: index 0 gives
// 0, index 256 gives 1793 & 0xFF = 1.
std::string allByteValues(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<char>((index * 7 + index / 256) & 0xFF);
    }
    return bytes;
}

// Converts each char to its unsigned value, so a char of -1 becomes 255 and compares equal to the
// loader's byte.
std::vector<std::uint8_t> asBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class URLLoaderTest : public ::testing::Test {
protected:
    URLLoaderTest() { watch(loader, record); }
    // Runs before the members are destroyed, so the application folder is unset before the
    // temporary folder is deleted. Tests that expect no application folder rely on this.
    ~URLLoaderTest() override { Folders::setApplication({}); }

    // The listeners hold a reference to `into`. Writing `record = {}` therefore empties the record
    // in place and leaves them connected.
    static void watch(URLLoader& target, Record& into) {
        target.listeners.progress = [&into](const events::ProgressEvent& event) {
            into.progress.push_back(event);
            into.order.push_back("progress");
        };
        target.listeners.httpStatus = [&into](const events::HTTPStatusEvent& event) {
            into.statuses.push_back(event.status);
            into.order.push_back("httpStatus");
        };
        target.listeners.complete = [&into] {
            ++into.completions;
            into.order.push_back("complete");
        };
        target.listeners.ioError = [&into](const events::IOErrorEvent& event) {
            into.ioErrors.push_back(event);
            into.order.push_back("ioError");
        };
        target.listeners.securityError = [&into](const events::SecurityErrorEvent& event) {
            into.securityErrors.push_back(event);
            into.order.push_back("securityError");
        };
    }

    // Loads `url` and runs frames until the load has ended.
    void loadToEnd(const std::string& url, URLLoaderDataFormat format = URLLoaderDataFormat::text) {
        loader.dataFormat = format;
        loader.load(URLRequest(url));
        // The record must be empty on entry, or this wait ends at once with the outcome of an
        // earlier load.
        ASSERT_TRUE(runUntil(loop, [this] { return record.outcomes() > 0; }));
        // Nothing may follow the outcome.
        runFrames(loop, 5);
        ASSERT_EQ(record.outcomes(), 1);
    }

    // Makes the folder at the first call and returns the same path afterwards, so a test can call
    // it wherever it needs a path.
    std::filesystem::path temporaryFolder() {
        if (!m_folder) {
            std::string pattern = (std::filesystem::temp_directory_path() / "urlloader-XXXXXX").string();
            // mkdtemp writes the chosen name over the X characters, which is why it gets the
            // string's own buffer.
            EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
            // Built in place: a temporary RemovedFolder would delete the new folder from disk when
            // it was destroyed.
            m_folder.emplace(pattern);
        }
        return m_folder->path;
    }

    static void writeFile(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a load can read it.
        std::ofstream(path, std::ios::binary) << content;
    }

    MainLoop loop;
    testsupport::LoopbackHttpServer server{loop};
    URLLoader loader{loop};
    Record record;

private:
    struct RemovedFolder {
        explicit RemovedFolder(std::filesystem::path folder) : path(std::move(folder)) {}
        ~RemovedFolder() {
            // The overload with an error code reports a failed removal there instead of throwing
            // out of a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    std::optional<RemovedFolder> m_folder;
};

TEST_F(URLLoaderTest, TextDownloadCompletesWithTheBodyAfterItsStatus) {
    server.route("/hello.txt", HttpResponse(200, "Hello, world"));
    loadToEnd(server.url("/hello.txt"));

    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(loader.text(), "Hello, world");
    EXPECT_EQ(record.statuses, std::vector<int32_t>{200});
    EXPECT_EQ(record.order.back(), "complete");
    // The status comes directly before the completion, and so after the progress of the body.
    EXPECT_EQ(record.order[record.order.size() - 2], "httpStatus");
    EXPECT_EQ(server.requests().at(0).method, "GET");
}

TEST_F(URLLoaderTest, BinaryDownloadKeepsEveryByteAndReportsGrowingProgress) {
    const std::string body = allByteValues(1 << 20);
    // The body of 1048576 bytes needs at least 32 frames at this rate, which lets progress be seen
    // in several steps.
    server.bytesPerFrame = 32 * 1024;
    server.route("/data.bin", HttpResponse(200, body));
    loadToEnd(server.url("/data.bin"), URLLoaderDataFormat::binary);

    ASSERT_EQ(record.completions, 1);
    EXPECT_EQ(loader.bytes(), asBytes(body));
    // Only the form asked for is filled: after a binary load the text stays empty.
    EXPECT_TRUE(loader.text().empty());
    ASSERT_GT(record.progress.size(), 1u);
    for (std::size_t index = 1; index < record.progress.size(); ++index) {
        EXPECT_GT(record.progress[index].bytesLoaded, record.progress[index - 1].bytesLoaded);
    }
    for (const auto& event : record.progress) {
        EXPECT_EQ(event.bytesTotal, static_cast<double>(body.size()));
    }
    EXPECT_EQ(record.progress.back().bytesLoaded, static_cast<double>(body.size()));
    EXPECT_EQ(loader.bytesLoaded(), static_cast<double>(body.size()));
    EXPECT_EQ(loader.bytesTotal(), static_cast<double>(body.size()));
}

TEST_F(URLLoaderTest, ProgressOfABodyOfUnknownLengthHasTotalZero) {
    const std::string body = allByteValues(50000);
    HttpResponse chunked(200, body);
    // A chunked answer announces no length, so the loader cannot know the total and reports 0 for
    // it, while the loaded count still reaches the full 50000.
    chunked.chunked = true;
    server.route("/chunked", chunked);
    loadToEnd(server.url("/chunked"), URLLoaderDataFormat::binary);

    ASSERT_EQ(record.completions, 1);
    EXPECT_EQ(loader.bytes(), asBytes(body));
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.back().bytesLoaded, static_cast<double>(body.size()));
    for (const auto& event : record.progress) {
        EXPECT_EQ(event.bytesTotal, 0.0);
    }
}

// With no bytes to report there is no progress event, yet the status and the completion still
// come.
TEST_F(URLLoaderTest, AnEmptyBodyCompletesWithoutProgress) {
    server.route("/empty", HttpResponse(204));
    loadToEnd(server.url("/empty"));

    EXPECT_EQ(record.completions, 1);
    EXPECT_TRUE(loader.text().empty());
    EXPECT_TRUE(record.progress.empty());
    EXPECT_EQ(record.statuses, std::vector<int32_t>{204});
}

TEST_F(URLLoaderTest, StatusesOtherThanSuccessAreIOErrorsCarryingTheStatus) {
    // 304 and 300 are in the list because they are not errors in HTTP, but neither brings the
    // asset that was asked for.
    for (int status : {404, 500, 403, 304, 300}) {
        SCOPED_TRACE(status);
        record = {};
        server.route("/page", HttpResponse(status, "an error page, not the asset"));
        loadToEnd(server.url("/page"));

        ASSERT_EQ(record.ioErrors.size(), 1u);
        EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::httpStatus);
        EXPECT_EQ(record.ioErrors[0].status, status);
        EXPECT_EQ(record.ioErrors[0].text, fmt::format("HTTP status {}", status));
        EXPECT_EQ(record.statuses, std::vector<int32_t>{status});
        // The body of an error page must not look like a download getting on.
        EXPECT_TRUE(record.progress.empty());
        EXPECT_EQ(record.order.back(), "ioError");
    }
}

TEST_F(URLLoaderTest, UnknownTargetOfTheServerIsA404) {
    loadToEnd(server.url("/missing"));

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].status, 404);
}

TEST_F(URLLoaderTest, RefusedConnectionIsAnIOErrorWithoutStatus) {
    testsupport::LoopbackListener closed;
    const auto port = closed.port();
    // Opening and closing a listener yields a port number that was just free, so a connection to
    // it is refused.
    closed.close();
    loadToEnd(fmt::format("http://127.0.0.1:{}/x", port));

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
    // 0 stands for no HTTP status, as no answer ever came.
    EXPECT_EQ(record.ioErrors[0].status, 0);
    // What failed, not where: the address may be a secret of its own.
    EXPECT_EQ(record.ioErrors[0].text, "Couldn't connect to server");
    EXPECT_TRUE(record.statuses.empty());
}

TEST_F(URLLoaderTest, BodyCutShortIsAnIOError) {
    HttpResponse cutShort(200, "only ten b");
    // The body holds 10 of the 1000 announced bytes. Those that did arrive must not stay in the
    // loader.
    cutShort.announcedLength = 1000;
    server.route("/short", cutShort);
    loadToEnd(server.url("/short"), URLLoaderDataFormat::binary);

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
    EXPECT_EQ(record.completions, 0);
    EXPECT_TRUE(loader.bytes().empty());
}

// A server that keeps sending a byte now and then passes the stall rule; the time limit ends it all the same.
// The limit leaves a loaded machine time for the answer's head.
TEST_F(URLLoaderTest, ATransferStillUnderWayAtTheTimeLimitIsGivenUp) {
    testsupport::ScopedTransferTimeLimit limit(std::chrono::milliseconds(1500));
    server.route("/trickle", HttpResponse(200, allByteValues(1 << 20)));
    // At one byte a frame the body would take over a million frames, so the time limit comes
    // first.
    server.bytesPerFrame = 1;
    // The route is set without a query, but the address loaded has one; the query is there to show
    // that the error text leaves it out.
    server.ignoreQuery = true;
    loadToEnd(server.url("/trickle?token=abc"), URLLoaderDataFormat::binary);

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
    // The head had arrived before the limit, so the error carries its status although the transfer
    // failed.
    EXPECT_EQ(record.ioErrors[0].status, 200);
    EXPECT_EQ(record.ioErrors[0].text,
              fmt::format("download of \"{}\" given up: not done within 1.5 s", server.url("/trickle")));
    EXPECT_FALSE(record.progress.empty());
    EXPECT_EQ(record.completions, 0);
    EXPECT_TRUE(loader.bytes().empty());
}

TEST_F(URLLoaderTest, NothingIsDeliveredInsideLoad) {
    server.route("/a", HttpResponse(200, "a"));
    testsupport::LoopbackListener closed;
    const auto refusedPort = closed.port();
    closed.close();
    // One address for each way a load can end early: an answer, a refused connection, a refused
    // scheme, a path that climbs out, and a relative path with no application folder set. Even
    // those that could be decided at once must wait for the loop, so that a caller can finish its
    // own work after load().
    const std::vector<std::string> addresses = {server.url("/a"), fmt::format("http://127.0.0.1:{}/", refusedPort),
                                                "ftp://127.0.0.1/x", "../outside",
                                                "relative/without/application/folder"};
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        record = {};
        loader.load(URLRequest(address));
        EXPECT_TRUE(record.order.empty());
        ASSERT_TRUE(runUntil(loop, [this] { return record.outcomes() > 0; }));
    }
}

TEST_F(URLLoaderTest, RefusedSchemesAreSecurityErrorsWithoutAnyRequest) {
    // The drive letter in the fourth address has the form of a scheme and is refused like one.
    for (const char* address : {"ftp://127.0.0.1/x", "javascript:alert(1)", "data:text/plain,hi", "C:\\x",
                                "gopher://127.0.0.1/", "scp://127.0.0.1/x"}) {
        SCOPED_TRACE(address);
        record = {};
        loadToEnd(address);
        ASSERT_EQ(record.securityErrors.size(), 1u);
        EXPECT_EQ(record.securityErrors[0].errorID, events::SecurityErrorEvent::addressRefused);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(URLLoaderTest, RedirectsAreFollowedOnlyToWebAddresses) {
    server.route("/moved", HttpResponse(302, "", {{"Location", "/target"}}));
    server.route("/target", HttpResponse(200, "arrived"));
    loadToEnd(server.url("/moved"));
    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(loader.text(), "arrived");

    record = {};
    const auto secret = temporaryFolder() / "secret.txt";
    // The file really exists, so a loader that followed the redirect would complete; a missing
    // file would fail for another reason and prove nothing.
    writeFile(secret, "secret");
    server.route("/escape", HttpResponse(302, "", {{"Location", "file://" + secret.string()}}));
    loadToEnd(server.url("/escape"));
    ASSERT_EQ(record.securityErrors.size(), 1u);
    EXPECT_NE(record.securityErrors[0].text.find("file"), std::string::npos) << record.securityErrors[0].text;
    EXPECT_EQ(record.completions, 0);
}

TEST_F(URLLoaderTest, ABodyOverTheCapFailsNamingAddressAndCapAndKeepsNothing) {
    const std::string body = allByteValues(300000);
    HttpResponse announced(200, body);
    HttpResponse unannounced(200, body);
    // The first answer announces its 300000 bytes up front; the size of this one shows only as the
    // bytes arrive. Both must end with the same text.
    unannounced.chunked = true;
    server.route("/announced", announced);
    server.route("/unannounced", unannounced);
    server.bytesPerFrame = 32 * 1024;
    loader.maxBytes = 100000;
    for (const std::string target : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(target);
        record = {};
        loadToEnd(server.url(target), URLLoaderDataFormat::binary);

        ASSERT_EQ(record.ioErrors.size(), 1u);
        EXPECT_EQ(record.completions, 0);
        EXPECT_EQ(record.ioErrors[0].text,
                  fmt::format("download of \"{}\" refused: larger than the cap of 100000 bytes", server.url(target)));
        EXPECT_TRUE(loader.bytes().empty());
    }
    // The address is named without its user, password, query and fragment.
    record = {};
    // This route is set with its query because the server is not told to ignore queries here.
    server.route("/announced?token=abc", announced);
    const std::string plain = server.url("/announced");
    const std::string withSecrets = "http://player:s3cret@" + plain.substr(7) + "?token=abc#part";
    loadToEnd(withSecrets, URLLoaderDataFormat::binary);
    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].text,
              fmt::format("download of \"{}\" refused: larger than the cap of 100000 bytes", plain));
}

// A pipe in the content folder would hold the load up for ever, reached directly or through a link.
TEST_F(URLLoaderTest, OnlyRegularFilesOfTheApplicationFolderAreRead) {
    Folders::setApplication(temporaryFolder());
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does.
    ASSERT_EQ(::mkfifo((temporaryFolder() / "pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink(temporaryFolder() / "pipe.txt", temporaryFolder() / "linked.txt");
    std::filesystem::create_directories(temporaryFolder() / "folder.txt");
    loader.maxBytes = 100000;
    for (const std::string name : {"pipe.txt", "linked.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        // Each name is tried as a relative path and as a file address. The error text is the same
        // for both and gives the bare name, not the full path.
        for (const std::string& url : {name, "file://" + (temporaryFolder() / name).string()}) {
            record = {};
            loadToEnd(url, URLLoaderDataFormat::binary);
            ASSERT_EQ(record.ioErrors.size(), 1u);
            EXPECT_EQ(record.ioErrors[0].text, "\"" + name + "\" is not a file");
        }
    }
}

TEST_F(URLLoaderTest, AFileOverTheCapFails) {
    Folders::setApplication(temporaryFolder());
    writeFile(temporaryFolder() / "big.bin", std::string(300000, 'x'));
    loader.maxBytes = 100000;
    const std::string url = "file://" + (temporaryFolder() / "big.bin").string();
    loadToEnd(url, URLLoaderDataFormat::binary);

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].text,
              fmt::format("download of \"{}\" refused: larger than the cap of 100000 bytes", url));
    EXPECT_TRUE(loader.bytes().empty());
}

TEST_F(URLLoaderTest, FileAddressesOutsideTheApplicationFolderAreRefused) {
    Folders::setApplication(temporaryFolder() / "app");
    // Both files exist, so a refusal below cannot come from a missing file.
    writeFile(temporaryFolder() / "app" / "inside.txt", "inside");
    writeFile(temporaryFolder() / "outside.txt", "outside");
    const std::string app = "file://" + (temporaryFolder() / "app").string();
    // The list covers absolute paths elsewhere, a climb with plain dots and one with %2E%2E, which
    // decodes to "..", the application folder itself, a host other than localhost in front of a
    // file that is inside, and an address without an absolute path.
    for (const std::string& url :
         {std::string("file:///dev/zero"), std::string("file:///etc/passwd"), app + "/../outside.txt",
          app + "/%2E%2E/outside.txt", app, "file://elsewhere" + (temporaryFolder() / "app" / "inside.txt").string(),
          std::string("file:relative.txt")}) {
        SCOPED_TRACE(url);
        record = {};
        loadToEnd(url);
        EXPECT_EQ(record.securityErrors.size(), 1u);
        EXPECT_EQ(record.completions, 0);
    }
    record = {};
    // The counterpart that must work: localhost counts as this machine, and the query is no part
    // of the file's name.
    loadToEnd("file://localhost" + (temporaryFolder() / "app" / "inside.txt").string() + "?v=2");
    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(loader.text(), "inside");
}

TEST_F(URLLoaderTest, FileAddressesLoadTheFile) {
    Folders::setApplication(temporaryFolder());
    const auto file = temporaryFolder() / "some folder" / "data.bin";
    const std::string content = allByteValues(70000);
    writeFile(file, content);
    // %20 has to be decoded to find "some folder" on disk.
    loadToEnd("file://" + temporaryFolder().string() + "/some%20folder/data.bin", URLLoaderDataFormat::binary);

    ASSERT_EQ(record.completions, 1) << (record.ioErrors.empty() ? "" : record.ioErrors[0].text);
    EXPECT_EQ(loader.bytes(), asBytes(content));
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.back().bytesTotal, static_cast<double>(content.size()));
    // Reading a file involves no HTTP, so no status event is sent.
    EXPECT_TRUE(record.statuses.empty());
}

// A missing file inside the application folder is a failed transfer, not a refused address.
TEST_F(URLLoaderTest, MissingFileIsAnIOError) {
    Folders::setApplication(temporaryFolder());
    loadToEnd("file://" + (temporaryFolder() / "none.txt").string());

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
}

// A file is read by the load itself, so the game's start waits no frame for a poll: its end comes in the
// very next gap, still never inside the call. So is one at the application's origin, which is no site.
TEST_F(URLLoaderTest, AFileEndsInTheGapRightAfterItsLoad) {
    Folders::setApplication(temporaryFolder());
    writeFile(temporaryFolder() / "res" / "data.txt", "data");
    struct Case {
        std::string address;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{"res/data.txt", {"progress", "complete"}}, Case{"res/none.txt", {"ioError"}},
                          Case{"file://" + (temporaryFolder() / "res" / "data.txt").string(), {"progress", "complete"}},
                          Case{"https://application.invalid/res/data.txt", {"progress", "complete"}}}) {
        SCOPED_TRACE(c.address);
        record = {};
        loader.load(URLRequest(c.address));
        EXPECT_TRUE(record.order.empty());
        // Exactly one frame is run. loadToEnd() would not do here, since it accepts an end that
        // comes many frames later.
        loop.runFrame();
        EXPECT_EQ(record.order, c.order);
    }
    EXPECT_EQ(loader.text(), "data");
}

// What each kind of file read delivers, in order, with the texts the logs show.
TEST_F(URLLoaderTest, AFileReadEndsWithTheEventsAndTextsOfItsKind) {
    Folders::setApplication(temporaryFolder());
    writeFile(temporaryFolder() / "res" / "empty.txt", "");
    writeFile(temporaryFolder() / "res" / "five.txt", "12345");
    writeFile(temporaryFolder() / "res" / "six.txt", "123456");
    struct Case {
        std::string address;
        std::vector<std::string> order;
        // The loaded text when the load completes, or else the text of the error.
        std::string text;
        // Pairs of loaded and total bytes, one after the other: {5, 5} is a single event.
        std::vector<double> progress;
    };
    // The cap itself is still allowed: the file of 5 bytes loads and the one of 6 is refused.
    loader.maxBytes = 5;
    for (const Case& c :
         {Case{"res/empty.txt", {"complete"}, "", {}}, Case{"res/five.txt", {"progress", "complete"}, "12345", {5, 5}},
          Case{"res/six.txt", {"ioError"}, "download of \"res/six.txt\" refused: larger than the cap of 5 bytes", {}},
          Case{"res/none.txt", {"ioError"}, "Couldn't read a file:// file", {}}}) {
        SCOPED_TRACE(c.address);
        record = {};
        loadToEnd(c.address);
        EXPECT_EQ(record.order, c.order);
        std::vector<double> progress;
        for (const auto& event : record.progress) {
            progress.insert(progress.end(), {event.bytesLoaded, event.bytesTotal});
        }
        EXPECT_EQ(progress, c.progress);
        EXPECT_TRUE(record.statuses.empty());
        if (record.ioErrors.empty()) {
            EXPECT_EQ(loader.text(), c.text);
        } else {
            EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
            EXPECT_EQ(record.ioErrors[0].status, 0);
            EXPECT_EQ(record.ioErrors[0].text, c.text);
        }
    }
}

// A list of files read one after another, each load made by the end of the one before: all in one gap.
TEST_F(URLLoaderTest, AFileLoadedFromAGapEndsInThatGap) {
    Folders::setApplication(temporaryFolder());
    writeFile(temporaryFolder() / "res" / "first.txt", "first");
    writeFile(temporaryFolder() / "res" / "second.txt", "second");
    URLLoader second(loop);
    std::vector<std::string> order;
    // Replaces the fixture's listener, so completions go to `order` here and not to the record.
    loader.listeners.complete = [&] {
        order.push_back(loader.text());
        second.load(URLRequest("res/second.txt"));
    };
    second.listeners.complete = [&] { order.push_back(second.text()); };
    loop.addEnterFrame([&] { order.push_back("frame"); });

    loader.load(URLRequest("res/first.txt"));
    loop.runFrame();
    // "frame" is added by the enter-frame callback of the only frame run. If the second load had
    // to wait for another frame, "second" would be missing and "frame" would follow "first".
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "frame"}));
}

TEST_F(URLLoaderTest, RelativeAddressesAreReadFromTheApplicationFolderWithoutTheirQuery) {
    Folders::setApplication(temporaryFolder());
    writeFile(temporaryFolder() / "config" / "config.cfg", "base-url=http://example.invalid/");
    writeFile(temporaryFolder() / "res" / "odd name #1%.txt", "odd");

    loadToEnd("config/config.cfg?rand=1234");
    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(loader.text(), "base-url=http://example.invalid/");

    record = {};
    // The address ends at '#', so the file looked for is "res/odd name ", which does not exist.
    loadToEnd("res/odd name #1%.txt");
    EXPECT_EQ(record.ioErrors.size(), 1u) << "'#' starts the fragment of an address";

    record = {};
    // %41 is an encoded "A"; the file is found only if the path is taken as written.
    writeFile(temporaryFolder() / "res" / "odd name %41.txt", "odd");
    loadToEnd("res/odd name %41.txt");
    EXPECT_EQ(record.completions, 1) << "relative paths are not percent-decoded";
    EXPECT_EQ(loader.text(), "odd");
}

TEST_F(URLLoaderTest, RelativeAddressesLeavingTheApplicationFolderAreRefused) {
    Folders::setApplication(temporaryFolder() / "app");
    writeFile(temporaryFolder() / "secret.txt", "secret");
    for (const char* address :
         {"../secret.txt", "a/../../secret.txt", "/etc/passwd", "..\\secret.txt", "", "//127.0.0.1/x"}) {
        SCOPED_TRACE(address);
        record = {};
        loadToEnd(address);
        ASSERT_EQ(record.securityErrors.size(), 1u);
    }
}

TEST_F(URLLoaderTest, RelativeAddressWithoutApplicationFolderIsAnIOError) {
    // No application folder is set in this test. The address is acceptable in itself, so this is
    // an I/O error and not a security error.
    loadToEnd("config/config.cfg");

    ASSERT_EQ(record.ioErrors.size(), 1u);
    EXPECT_EQ(record.ioErrors[0].errorID, events::IOErrorEvent::transferFailed);
}

TEST_F(URLLoaderTest, TextDropsALeadingByteOrderMarkAndBinaryKeepsIt) {
    // The first three bytes are the UTF-8 byte order mark. Text drops them and gives the 9
    // characters of "key=value"; binary keeps all 12 bytes.
    const std::string body = "\xEF\xBB\xBFkey=value";
    server.route("/bom", HttpResponse(200, body));
    loadToEnd(server.url("/bom"));
    EXPECT_EQ(loader.text(), "key=value");

    record = {};
    loadToEnd(server.url("/bom"), URLLoaderDataFormat::binary);
    EXPECT_EQ(loader.bytes(), asBytes(body));
}

TEST_F(URLLoaderTest, CloseCancelsEveryLaterEvent) {
    server.bytesPerFrame = 4096;
    server.route("/slow", HttpResponse(200, allByteValues(400000)));
    loader.load(URLRequest(server.url("/slow")));
    // Waits for the first progress, so that close() meets a transfer under way and not one still
    // to start.
    ASSERT_TRUE(runUntil(loop, [this] { return !record.progress.empty(); }));
    loader.close();
    record = {};
    // At 4096 bytes a frame the whole body needs about 98 frames, so 200 are enough for a transfer
    // that was not cancelled to show itself.
    runFrames(loop, 200);
    EXPECT_TRUE(record.order.empty());
}

TEST_F(URLLoaderTest, ANewLoadReplacesTheOneUnderWay) {
    server.route("/first", HttpResponse(200, "first"));
    server.route("/second", HttpResponse(200, "second"));
    loader.load(URLRequest(server.url("/first")));
    // The first load has had no frame to end in. If it were still alive, its outcome would be
    // recorded as well, and loadToEnd() accepts only one.
    loadToEnd(server.url("/second"));

    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(loader.text(), "second");
}

TEST_F(URLLoaderTest, AListenerMayDestroyItsLoader) {
    server.route("/a", HttpResponse(200, "a"));
    auto own = std::make_unique<URLLoader>(loop);
    bool completed = false;
    own->listeners.complete = [&] {
        completed = true;
        EXPECT_EQ(own->text(), "a");
        // Destroys the loader, and with it this very listener, while it is being called. Nothing
        // may be used after this line that belongs to either.
        own.reset();
    };
    own->load(URLRequest(server.url("/a")));
    ASSERT_TRUE(runUntil(loop, [&] { return completed; }));
    EXPECT_EQ(own, nullptr);
    // The loop goes on without the loader and must not reach for it again.
    runFrames(loop, 3);
}

TEST_F(URLLoaderTest, PostSendsItsBodyAndContentType) {
    server.route("/call", HttpResponse(200, "answer"));
    URLRequest request(server.url("/call"));
    request.method = URLRequestMethod::post;
    // The length is given because the data holds a zero byte; without it the string would end
    // after the 6 characters before that byte.
    request.data = std::string("a=1&b=\0x", 8);
    request.contentType = "text/plain";
    loader.load(request);
    ASSERT_TRUE(runUntil(loop, [this] { return record.outcomes() > 0; }));

    EXPECT_EQ(loader.text(), "answer");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, std::string("a=1&b=\0x", 8));
    EXPECT_EQ(server.requests()[0].headers.at("content-type"), "text/plain");
}

TEST_F(URLLoaderTest, AContentTypeThatWouldAddHeadersIsRefused) {
    URLRequest request(server.url("/call"));
    request.method = URLRequestMethod::post;
    request.data = "x";
    // A line break ends a header, so the rest of this value would be sent as a header of its own.
    request.contentType = "text/plain\r\nX-Injected: 1";
    loader.load(request);
    ASSERT_TRUE(runUntil(loop, [this] { return record.outcomes() > 0; }));

    EXPECT_EQ(record.ioErrors.size(), 1u);
    // The refusal comes before anything is sent, so the server sees no request.
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace platform::net
