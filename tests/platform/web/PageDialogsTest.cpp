#include "platform/web/PageDialogs.h"

#include "support/RecordingDiagnostics.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

using Dialog = WebViewClient::Dialog;

const std::string address = "https://pages.test/quiz.html#token=abc";
const std::string masked = "\"https://pages.test/quiz.html#token=***\"";

// The view's side: the dialogs it was given to show; and the answers the page was sent.
class PageDialogsTest : public testing::Test, public WebViewClient {
protected:
    void open(const std::string& type, bool shown = true) {
        dialogs.open({{"type", type}, {"message", type + "?"}, {"defaultPrompt", "Ann"}, {"url", address}}, shown,
                     address);
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingDiagnostics diagnostics;
    std::vector<Dialog> shown;
    int closes = 0;
    std::vector<std::pair<bool, std::string>> replies;
    PageDialogs dialogs{*this,
                        [this](bool accepted, const std::string& text) { replies.emplace_back(accepted, text); }};

private:
    void pageShown() override {}
    void pageLoaded() override {}
    void locationChanged(const std::string&) override {}
    void locationChanging(const std::string&) override {}
    void failed(const std::string&, int32_t) override {}
    void dialogOpened(const Dialog& dialog) override { shown.push_back(dialog); }
    void dialogClosed() override { ++closes; }
};

// A dialog of a page shown waits for the player's answer, which the page gets as given; one that went
// unanswered (the page went) is taken off the view once.
TEST_F(PageDialogsTest, ADialogOfAPageShownWaitsForThePlayersAnswer) {
    open("prompt");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, Dialog::Type::prompt);
    EXPECT_EQ(shown[0].message, "prompt?");
    EXPECT_EQ(shown[0].defaultText, "Ann");
    EXPECT_TRUE(dialogs.waiting());
    EXPECT_TRUE(replies.empty());
    dialogs.answer(true, "Anna");
    dialogs.answer(false, "again");
    EXPECT_EQ(replies, (std::vector<std::pair<bool, std::string>>{{true, "Anna"}}));
    open("beforeunload");
    EXPECT_EQ(shown.back().type, Dialog::Type::leave);
    dialogs.closed();
    dialogs.closed();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialogs.waiting());
    EXPECT_TRUE(diagnostics.lines.empty());
}

// Nobody sees the dialog of a page not shown: an alert is taken as read, a question and a prompt as declined,
// leaving as allowed; each with a line naming the page, the first few in full and the rest counted.
TEST_F(PageDialogsTest, ADialogOfAPageNotShownIsAnsweredUnseenWithABoundedLine) {
    const struct {
        const char* type;
        bool accepted;
        const char* asked;
    } cases[] = {{"alert", true, "an alert"},
                 {"confirm", false, "a question"},
                 {"prompt", false, "a prompt"},
                 {"beforeunload", true, "to stay when it is left"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        replies.clear();
        diagnostics.lines.clear();
        open(entry.type, false);
        EXPECT_EQ(replies, (std::vector<std::pair<bool, std::string>>{{entry.accepted, ""}}));
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].text, "the page " + masked + " asked for " + entry.asked +
                                                 " while it was not shown, which was answered unseen");
    }
    for (int more = 0; more < 3; ++more) {
        open("alert", false);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(dialogs.waiting());
    // The first five in full: the last case's and one more.
    EXPECT_EQ(diagnostics.count("warning", "while it was not shown"), 2u);
}

// A page that asks for dialogs faster than anyone reads them has those past the tenth in ten seconds answered
// unseen, with one line for the run, until it asks for fewer; a quiz answered at a reader's pace never is.
TEST_F(PageDialogsTest, APageAskingForDialogsWithoutEndHasThemAnsweredUnseen) {
    for (int asked = 0; asked < 15; ++asked) {
        open("confirm");
        if (dialogs.waiting()) {
            dialogs.answer(true, "");
        }
        clock->advance(100);
    }
    EXPECT_EQ(shown.size(), PageDialogs::burstShown);
    ASSERT_EQ(replies.size(), 15u);
    EXPECT_EQ(replies.back(), std::make_pair(false, std::string()));
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text,
              "the page " + masked +
                  " asked for more than 10 dialogs in 10 s: those that follow are answered unseen until it asks for "
                  "fewer");
    clock->advance(PageDialogs::burstSpanMs);
    open("alert");
    EXPECT_EQ(shown.size(), PageDialogs::burstShown + 1);
    dialogs.answer(true, "");
    // At a reader's pace (a dialog every second and a bit), any number of them shows.
    for (int asked = 0; asked < 30; ++asked) {
        clock->advance(1100);
        open("confirm");
        ASSERT_TRUE(dialogs.waiting()) << asked;
        dialogs.answer(false, "");
    }
    EXPECT_EQ(diagnostics.lines.size(), 1u);
}

// The browser's fields are read as far as they can be: a text longer than the view shows is cut after a whole
// character, a type not known is an alert, a text that is no text empty; each with a line naming the page.
TEST_F(PageDialogsTest, ADialogsFieldsAreBoundedAndMalformedOnesReadWithALine) {
    std::string longMessage;
    for (std::size_t at = 0; at <= PageDialogs::maxTextCharacters; ++at) {
        longMessage += "\xC3\xA9";
    }
    const struct {
        nlohmann::json params;
        Dialog::Type type;
        std::size_t messageBytes;
        const char* line;
    } cases[] = {
        {{{"type", "alert"}, {"message", longMessage}},
         Dialog::Type::alert,
         2 * PageDialogs::maxTextCharacters,
         "asked for a dialog, but its message of 8194 bytes is cut after 4096 characters"},
        {{{"type", "dialog\n"}, {"message", "hi"}},
         Dialog::Type::alert,
         2,
         "asked for a dialog, but its type \"dialog\\n\" is not known, so it is shown as an alert"},
        {{{"type", "prompt"}, {"message", 3}, {"defaultPrompt", "Ann"}},
         Dialog::Type::prompt,
         0,
         "asked for a dialog, but its message is no text"},
        {{{"type", "confirm"}, {"message", "ok"}, {"defaultPrompt", nlohmann::json::array()}},
         Dialog::Type::confirm,
         2,
         "asked for a dialog, but its defaultPrompt is no text"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        diagnostics.lines.clear();
        dialogs.open(entry.params, true, address);
        dialogs.answer(true, "");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().type, entry.type);
        EXPECT_EQ(shown.back().message.size(), entry.messageBytes);
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].text, "the page " + masked + " " + entry.line);
        clock->advance(PageDialogs::burstSpanMs);
    }
    std::vector<std::string> faults;
    EXPECT_EQ(PageDialogs::read(nlohmann::json::array(), faults).message, "");
}

} // namespace
} // namespace platform::web
