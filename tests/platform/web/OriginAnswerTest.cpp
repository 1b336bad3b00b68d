/*
 * Checks the answers given for files of the application folder: status, headers, and the span of
 * the file that serves as the body. An answer carries an open file with a first offset and a
 * length instead of the bytes, so the helpers read that span back themselves. Test files are
 * filled with bytes that follow from their offsets, which lets large bodies be checked without a
 * second copy to compare with. The last test covers the choice of media type by file name.
 */
#include "platform/web/OriginAnswer.h"

#include "platform/web/MediaTypes.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::web {
namespace {

// A file of `size` bytes, each its offset's low byte.
void writeCounting(const std::filesystem::path& file, std::uint64_t size) {
    std::vector<char> bytes(size);
    for (std::uint64_t at = 0; at < size; ++at) {
        // The pattern repeats every 256 bytes: offset 3145628, where the last hundred bytes of the
        // sound begin, holds 156.
        bytes[at] = static_cast<char>(at & 0xFF);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

// A missing header gives "(none)", which keeps it apart from one that is present but empty. Names
// are compared exactly, case included, and the first match wins.
std::string headerOf(const OriginAnswer& answer, const std::string& name) {
    for (const auto& [key, value] : answer.headers) {
        if (key == name) {
            return value;
        }
    }
    return "(none)";
}

// The span of the file the answer gives.
std::string bodyOf(const OriginAnswer& answer) {
    // Reading at an offset leaves the descriptor's own position alone. A missing file or a short
    // read gives "(unread)", which cannot pass for counting bytes, as its first two characters do
    // not follow one another.
    std::string bytes(answer.length, '\0');
    if (!answer.file.valid() || ::pread(answer.file.get(), bytes.data(), bytes.size(),
                                        static_cast<off_t>(answer.first)) != static_cast<ssize_t>(bytes.size())) {
        return "(unread)";
    }
    return bytes;
}

// Whether the body is the file's bytes from `first` on, as writeCounting made them.
bool countsFrom(const OriginAnswer& answer, std::uint64_t first) {
    const std::string body = bodyOf(answer);
    for (std::size_t at = 0; at < body.size(); ++at) {
        // Plain char may be signed, in which case bytes from 0x80 on would compare as negative
        // numbers without the cast.
        if (static_cast<unsigned char>(body[at]) != ((first + at) & 0xFF)) {
            return false;
        }
    }
    // The bytes alone cannot tell offsets 256 apart, so the offset itself is compared too.
    return answer.first == first;
}

// What the application folder holds is given whole or in the part asked, whatever its size, with its size as read
// from the disk; what is no readable file is missing; a part the file does not hold is not given.
TEST(OriginAnswerTest, AFileIsGivenWholeOrInThePartAsked) {
    testsupport::TempHome home;
    std::filesystem::create_directories(home.home() / "pages" / "sub");
    std::ofstream(home.home() / "pages" / "q.json") << R"({"value": 3})";
    writeCounting(home.home() / "pages" / "sound.wav", 3 << 20);
    // One byte more than 20 MiB, so that a range starting at 20971520 holds exactly the last byte.
    writeCounting(home.home() / "big.bin", (std::uint64_t{20} << 20) + 1);
    // Opening a pipe for reading normally waits for a writer, and none comes here: an answer that
    // did so would hang the test instead of giving 404.
    ASSERT_EQ(::mkfifo((home.home() / "pages" / "pipe.json").c_str(), 0600), 0);
    const std::uint64_t sound = 3 << 20;
    // Ends of ranges are inclusive: "bytes=2-" of 12 bytes is 2 to 11, ten bytes long.
    // "bytes=-100" counts from the end, so it starts at 3145728 - 100 = 3145628. A start equal to
    // the size is already past the last byte and gives 416, with the size alone in Content-Range.
    const struct {
        std::string method;
        std::string file;
        std::string range;
        int status;
        std::string contentRange;
        std::uint64_t first;
        std::uint64_t length;
    } cases[] = {
        {"GET", "pages/q.json", "", 200, "(none)", 0, 12},
        {"HEAD", "pages/q.json", "", 200, "(none)", 0, 12},
        {"GET", "pages/q.json", "bytes=2-", 206, "bytes 2-11/12", 2, 10},
        {"GET", "pages/sound.wav", "bytes=0-", 206, "bytes 0-3145727/3145728", 0, sound},
        {"GET", "pages/sound.wav", "bytes=-100", 206, "bytes 3145628-3145727/3145728", sound - 100, 100},
        {"HEAD", "pages/sound.wav", "bytes=1000-", 206, "bytes 1000-3145727/3145728", 1000, sound - 1000},
        {"GET", "pages/sound.wav", "bytes=3145728-", 416, "bytes */3145728", 0, 0},
        {"GET", "big.bin", "bytes=20971520-", 206, "bytes 20971520-20971520/20971521", 20971520, 1},
        {"GET", "big.bin", "", 200, "(none)", 0, 20971521},
        {"GET", "pages/missing.json", "", 404, "(none)", 0, 0},
        {"GET", "pages/sub", "", 404, "(none)", 0, 0},
        {"GET", "pages/pipe.json", "", 404, "(none)", 0, 0},
        {"POST", "pages/q.json", "", 405, "(none)", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.file + " " + c.range);
        const auto answer = OriginAnswer::of(c.method, home.home() / c.file, c.range);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(headerOf(answer, "Content-Range"), c.contentRange);
        EXPECT_EQ(answer.length, c.length);
        // HEAD measures what GET gives, and gives none of it.
        EXPECT_EQ(answer.file.valid(), c.method == "GET" && c.length > 0);
        // The JSON file holds text instead of counting bytes; its body is compared after the loop.
        if (answer.file.valid() && c.file != "pages/q.json") {
            EXPECT_TRUE(countsFrom(answer, c.first));
        }
    }
    const auto json = OriginAnswer::of("GET", home.home() / "pages/q.json", "");
    EXPECT_EQ(bodyOf(json), R"({"value": 3})");
    EXPECT_EQ(headerOf(json, "Content-Type"), "application/json");
    EXPECT_EQ(headerOf(json, "Accept-Ranges"), "bytes");
    EXPECT_EQ(headerOf(OriginAnswer::of("PUT", home.home() / "pages/q.json", ""), "Allow"), "GET, HEAD");
}

// None of these files exist, so the name alone decides. Case does not matter, only what follows
// the last dot counts ("xz" for archive.tar.xz), and an unknown, empty or absent extension falls
// back to plain bytes.
TEST(OriginAnswerTest, AFilesMediaTypeIsThatOfItsExtension) {
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"pages/main.js", "text/javascript"},
        {"pages/lib/late.MJS", "text/javascript"},
        {"pages/index.html", "text/html"},
        {"questions/q1.json", "application/json"},
        {"pages/pages.css", "text/css"},
        {"sound.wav", "audio/wav"},
        {"film.webm", "video/webm"},
        {"code.wasm", "application/wasm"},
        {"picture.SVG", "image/svg+xml"},
        {"notes", "application/octet-stream"},
        {"archive.tar.xz", "application/octet-stream"},
        {"dot.", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaTypes::of(c.file), c.type) << c.file;
    }
}

} // namespace
} // namespace platform::web
