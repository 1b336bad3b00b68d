/*
 * Runs the extractors directly, without an archive, and checks that an extraction ends in a single
 * success or error callback. A Calls object supplies both callbacks through initialise, which has
 * to come before extractBytes, and then holds the counts and the last value or reason. The byte
 * and string extractors are checked straight after the call, whereas GenericExtractor passes the
 * work to a loader whose answer arrives when the main loop runs a frame. PostingLoader plays that
 * loader.
 */
#include "quorvent/assets/extractor/BaseExtractor.h"
#include "quorvent/assets/extractor/BytesExtractor.h"
#include "quorvent/assets/extractor/GenericExtractor.h"
#include "quorvent/assets/extractor/StringExtractor.h"

#include "platform/MainLoop.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quorvent::assets::extractor {
namespace {

using platform::utils::ByteArray;

std::shared_ptr<ByteArray> bytesOf(const std::string& text) {
    return std::make_shared<ByteArray>(text.begin(), text.end());
}

// Counts the callbacks of one extraction.
struct Calls {
    int successes = 0;
    int errors = 0;
    AssetValue value;
    std::optional<std::string> reason;

    // The callbacks keep a pointer to this object, so it must neither move nor be destroyed while
    // the extractor can still report.
    void initialise(IExtractor& extractor) {
        extractor.init(
            [this](const AssetValue& got) {
                ++successes;
                value = got;
            },
            [this](const std::optional<std::string>& why) {
                ++errors;
                reason = why;
            });
    }
};

TEST(BytesExtractor, HandsOnTheVeryBuffer) {
    BytesExtractor extractor;
    Calls calls;
    calls.initialise(extractor);
    const auto bytes = bytesOf("raw");
    extractor.extractBytes(bytes);
    EXPECT_EQ(calls.successes, 1);
    // Equal shared pointers mean the same buffer, so an extractor that copied the bytes would fail
    // here even with equal contents.
    EXPECT_EQ(calls.value.as<ByteArray>(), bytes);
}

struct Decoding {
    const char* what;
    std::shared_ptr<ByteArray> bytes;
    // Without a value, the case expects the decoding to fail.
    std::optional<std::string> text;
};

std::ostream& operator<<(std::ostream& out, const Decoding& c) {
    return out << c.what;
}

class StringExtraction : public testing::TestWithParam<Decoding> {};

TEST_P(StringExtraction, DecodesUtf8OrReportsOnce) {
    StringExtractor extractor;
    Calls calls;
    calls.initialise(extractor);
    extractor.extractBytes(GetParam().bytes);
    if (GetParam().text) {
        EXPECT_EQ(calls.successes, 1);
        EXPECT_EQ(calls.errors, 0);
        // Asserted, not just expected, because the next line dereferences the text.
        ASSERT_TRUE(calls.value.isText());
        EXPECT_EQ(*calls.value.text(), *GetParam().text);
    } else {
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.errors, 1);
        EXPECT_TRUE(calls.reason);
    }
}

// An empty buffer is valid and gives empty text, while a null one is an error. The byte 0xc3 opens
// a two-byte letter ("é" is c3 a9), so "caf\xc3" ends halfway through it; 0xff occurs nowhere in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(Buffers, StringExtraction,
                         testing::Values(Decoding{"accented descriptor", bytesOf("<model name=\"Café brûlé\"/>"),
                                                  "<model name=\"Café brûlé\"/>"},
                                         Decoding{"empty buffer", bytesOf(""), ""},
                                         Decoding{"no buffer", nullptr, std::nullopt},
                                         Decoding{"cut inside a letter", bytesOf("caf\xc3"), std::nullopt},
                                         Decoding{"not UTF-8", bytesOf("\xff\xfe"), std::nullopt}));

TEST(StringExtractor, APooledExtractorHoldsNoCallback) {
    auto extractor = tools::container::Pool::get<StringExtractor>();
    auto owner = std::make_shared<int>(0);
    extractor->init([owner](const AssetValue&) {}, [owner](const std::optional<std::string>&) {});
    // Three owners: the local variable and one capture in each callback.
    EXPECT_EQ(owner.use_count(), 3);
    tools::container::Pool::release(extractor);
    // Back at one, so release dropped both callbacks. Otherwise an idle extractor in the pool
    // would keep alive whatever its last user had captured.
    EXPECT_EQ(owner.use_count(), 1);
    // Empties the shared pool, so that later tests do not receive this extractor.
    tools::container::Pool::clear();
}

// The base class answers with an error callback as well as a critical log entry, so a caller
// waiting for a result is not left hanging.
TEST(BaseExtractor, UsedAsSuchItReportsTheMisuse) {
    testsupport::RecordingLog log;
    BaseExtractor extractor;
    Calls calls;
    calls.initialise(extractor);
    extractor.extractBytes(bytesOf("x"));
    EXPECT_TRUE(log.contains("critical", "this function should be overriden"));
    EXPECT_EQ(log.entries().at(0).flags, "extractor ,test ,test2");
    EXPECT_EQ(calls.successes, 0);
    EXPECT_EQ(calls.errors, 1);
    EXPECT_EQ(calls.reason, "this function should be overriden");
}

// A loader that answers a byte load from the main loop, as the platform's loaders do.
class PostingLoader : public loader::ILoader {
public:
    explicit PostingLoader(bool buildsFromBytes) : m_buildsFromBytes(buildsFromBytes) {}

    bool canLoadFromBytes() const override { return m_buildsFromBytes; }
    void loadFromBytes(std::shared_ptr<ByteArray> bytes) override {
        ++byteLoads;
        // The posted task holds the bytes by shared pointer but the loader by a plain one, so the
        // loader has to live until the frame has run. An empty buffer selects the error answer.
        platform::MainLoop::instance().post([this, bytes] {
            if (bytes->empty()) {
                error.dispatch("2032:Stream Error");
            } else {
                completed.dispatch(AssetValue(std::string(bytes->begin(), bytes->end())));
            }
        });
    }
    void load(const std::string&, bool) override {}

    // Counts requests when they are made, not when they are answered.
    int byteLoads = 0;

private:
    bool m_buildsFromBytes;
};

TEST(GenericExtractor, ReportsTheLoadersAssetOnce) {
    auto loader = std::make_shared<PostingLoader>(true);
    GenericExtractor extractor(loader);
    Calls calls;
    calls.initialise(extractor);
    extractor.extractBytes(bytesOf("image"));
    // Nothing may be reported yet, as the answer is still queued in the main loop.
    EXPECT_EQ(calls.successes, 0);
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.errors, 0);
    EXPECT_EQ(*calls.value.text(), "image");
    // A loader can be used again after the extraction. Its next signal must not reach callbacks
    // that have already had their result.
    loader->completed.dispatch(AssetValue("again"));
    EXPECT_EQ(calls.successes, 1);
}

TEST(GenericExtractor, ReportsTheLoadersErrorOnce) {
    auto loader = std::make_shared<PostingLoader>(true);
    GenericExtractor extractor(loader);
    Calls calls;
    calls.initialise(extractor);
    // The empty buffer makes PostingLoader dispatch its error.
    extractor.extractBytes(bytesOf(""));
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(calls.successes, 0);
    EXPECT_EQ(calls.errors, 1);
    EXPECT_EQ(calls.reason, "2032:Stream Error");
}

TEST(GenericExtractor, OverALoaderThatCannotLoadBytesItEndsInOnError) {
    testsupport::RecordingLog log;
    auto loader = std::make_shared<PostingLoader>(false);
    GenericExtractor extractor(loader);
    Calls calls;
    calls.initialise(extractor);
    extractor.extractBytes(bytesOf("text"));
    // The extractor has to ask canLoadFromBytes first; no frame is run here, so the error arrives
    // within the call.
    EXPECT_EQ(loader->byteLoads, 0);
    EXPECT_EQ(calls.errors, 1);
    EXPECT_TRUE(log.contains("error", "Can't extract through a loader that does not load bytes."));
}

TEST(GenericExtractor, WithoutALoaderItLogsAndEndsInOnError) {
    testsupport::RecordingLog log;
    GenericExtractor extractor(nullptr);
    // Already logged by the constructor, before any extraction; the extraction itself must still
    // end in an error callback.
    EXPECT_TRUE(log.contains("error", "Can't init generic extractor with no loader defined."));
    Calls calls;
    calls.initialise(extractor);
    extractor.extractBytes(bytesOf("image"));
    EXPECT_EQ(calls.successes, 0);
    EXPECT_EQ(calls.errors, 1);
}

} // namespace
} // namespace quorvent::assets::extractor
