#include "platform/media/PageDialogView.h"

#include "platform/MainLoop.h"
#include "platform/app/InputEvent.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/app/WebViewInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/media/StageWebView.h"
#include "platform/ui/Keyboard.h"
#include "support/FakeWebViews.h"
#include "support/RunUntil.h"
#include "support/ScopedVirtualClock.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::media {
namespace {

using app::InputEvent;
using Dialog = web::WebViewClient::Dialog;
using Kind = InputEvent::Kind;
using ui::Keyboard;
using Answer = testsupport::FakeWebViews::Page::DialogAnswer;

constexpr std::uint32_t pageColour = 0xFFFFFF;

// A page shown over the whole of a stage, and the player's input as the runner hands it over.
class PageDialogViewTest : public testing::Test {
protected:
    void SetUp() override { showAt(800, 600); }

    void showAt(int width, int height) {
        stage->setSize(width, height);
        view.setStage(stage.get());
        view.setViewPort({0, 0, double(width), double(height)});
        page().drawn = display::BitmapData::create(width, height, false, 0xFF000000u | pageColour);
    }
    testsupport::FakeWebViews::Page& page() { return webViews.page(); }

    void key(std::uint32_t code, bool down = true) { input.apply({down ? Kind::keyDown : Kind::keyUp, code}); }
    void press(std::uint32_t code) {
        key(code);
        key(code, false);
    }
    void type(const std::string& text) {
        InputEvent typed{Kind::text};
        typed.text = text;
        input.apply(typed);
    }
    void pointer(Kind kind, double x, double y) {
        InputEvent event{kind};
        event.x = x;
        event.y = y;
        input.apply(event);
    }
    void click(const geom::Rectangle& area) {
        for (const Kind kind : {Kind::pointerMove, Kind::pointerDown, Kind::pointerUp}) {
            pointer(kind, area.x + area.width / 2, area.y + area.height / 2);
        }
    }
    // Plays the player's steps: a key's name, "type:<text>", "click:ok", "click:cancel", "click:beside" (on the
    // veiled page, beside the panel) or "drag:ok" (pressed beside, released on OK).
    void play(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            // The dialog is laid out as it is drawn.
            ASSERT_NE(view.picture(), nullptr);
            if (step == "Enter") {
                press(Keyboard::ENTER);
            } else if (step == "Escape") {
                press(Keyboard::ESCAPE);
            } else if (step == "Backspace") {
                press(Keyboard::BACKSPACE);
            } else if (step.starts_with("type:")) {
                type(step.substr(5));
            } else if (step == "click:beside") {
                click({4, 4, 2, 2});
            } else if (step == "drag:ok") {
                ASSERT_NE(view.dialog(), nullptr) << step;
                const geom::Rectangle& ok = view.dialog()->okArea();
                pointer(Kind::pointerDown, 4, 4);
                pointer(Kind::pointerMove, ok.x + ok.width / 2, ok.y + ok.height / 2);
                pointer(Kind::pointerUp, ok.x + ok.width / 2, ok.y + ok.height / 2);
            } else {
                ASSERT_NE(view.dialog(), nullptr) << step;
                click(step == "click:ok" ? view.dialog()->okArea() : view.dialog()->cancelArea());
            }
        }
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::FakeWebViews webViews;
    MainLoop loop;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(loop);
    StageWebView view{loop};
    app::PointerInput pointers{*stage};
    app::KeyInput keys{*stage};
    app::WebViewInput input{*stage, pointers, keys};
};

// Each dialog is answered as a browser's: Enter and OK accept, Escape and Cancel decline (an alert's Escape
// closes it as read), a prompt's text is what the player left in its field; a click beside the buttons, or a
// press beside them released on one, answers nothing; the page hears none of it.
TEST_F(PageDialogViewTest, ThePlayerAnswersByKeyOrClickAndThePageHearsNoneOfIt) {
    const struct {
        Dialog::Type type;
        std::vector<std::string> steps;
        Answer answer;
    } cases[] = {
        {Dialog::Type::alert, {"Enter"}, {true, ""}},
        {Dialog::Type::alert, {"Escape"}, {true, ""}},
        {Dialog::Type::alert, {"click:ok"}, {true, ""}},
        {Dialog::Type::confirm, {"Enter"}, {true, ""}},
        {Dialog::Type::confirm, {"Escape"}, {false, ""}},
        {Dialog::Type::confirm, {"click:cancel"}, {false, ""}},
        {Dialog::Type::confirm, {"click:ok"}, {true, ""}},
        {Dialog::Type::confirm, {"click:beside", "drag:ok", "Escape"}, {false, ""}},
        {Dialog::Type::prompt, {"Backspace", "type:\xC3\xA9\x07", "Enter"}, {true, "An\xC3\xA9"}},
        {Dialog::Type::prompt, {"type:a", "click:cancel"}, {false, "Anna"}},
        {Dialog::Type::leave, {"click:ok"}, {true, ""}},
        {Dialog::Type::leave, {"Escape"}, {false, ""}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(entry.type), fmt::join(entry.steps, " ")));
        page().answers.clear();
        page().openDialog({entry.type, "Shall we go on?", "Ann"});
        play(entry.steps);
        EXPECT_EQ(page().answers, (std::vector<Answer>{entry.answer}));
        EXPECT_EQ(view.dialog(), nullptr);
        EXPECT_TRUE(page().keys.empty());
        EXPECT_TRUE(page().pointers.empty());
    }
    // Once answered, the page has the player's keys again.
    press(Keyboard::ENTER);
    EXPECT_EQ(page().keys.size(), 2u);
}

// A key held down answers one dialog: its repeats leave the next one, which the page opens at once, waiting for
// a press of its own. A dialog the page took back (it went) is gone, and the page has the keys again.
TEST_F(PageDialogViewTest, AKeyHeldAnswersOneDialogAndADialogTakenBackIsGone) {
    page().openDialog({Dialog::Type::alert, "Right!", ""});
    ASSERT_NE(view.picture(), nullptr);
    key(Keyboard::ENTER);
    page().openDialog({Dialog::Type::confirm, "Next question?", ""});
    key(Keyboard::ENTER);
    key(Keyboard::ENTER);
    key(Keyboard::ENTER, false);
    EXPECT_EQ(page().answers, (std::vector<Answer>{{true, ""}}));
    press(Keyboard::ENTER);
    EXPECT_EQ(page().answers, (std::vector<Answer>{{true, ""}, {true, ""}}));
    page().openDialog({Dialog::Type::confirm, "Sure?", ""});
    page().closeDialog();
    EXPECT_EQ(view.dialog(), nullptr);
    EXPECT_EQ(view.picture(), page().drawn);
    press(Keyboard::ESCAPE);
    EXPECT_EQ(page().keys.size(), 2u);
    EXPECT_EQ(page().answers.size(), 2u);
}

// The dialog shows over the page, veiled, at every window's size and shape, its buttons inside the port and no
// smaller than read well, a long message cut to the port rather than pushing them out; the page's own picture
// comes back once it is answered.
TEST_F(PageDialogViewTest, TheDialogShowsOverThePageAtEverySizeAndShape) {
    const std::string longMessage(6000, 'w');
    for (const auto& [width, height] : {std::pair{800, 600}, {320, 240}, {2001, 1125}, {1000, 750}, {200, 600}}) {
        SCOPED_TRACE(fmt::format("{} x {}", width, height));
        showAt(width, height);
        for (const std::string& message : {std::string("Shall we go on?"), longMessage}) {
            // As the stage draws it before the dialog.
            EXPECT_EQ(view.picture(), page().drawn);
            page().openDialog({Dialog::Type::prompt, message, "Ann"});
            const auto picture = view.picture();
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture, page().drawn);
            EXPECT_EQ(view.picture(), picture) << "drawn again while nothing changed";
            EXPECT_LT(picture->getPixel(1, 1), pageColour) << "the page is veiled";
            const geom::Rectangle port(0, 0, width, height);
            for (const geom::Rectangle& button : {view.dialog()->okArea(), view.dialog()->cancelArea()}) {
                EXPECT_TRUE(port.containsRect(button)) << button.x << "," << button.y;
                EXPECT_GE(button.height, 30);
            }
            const geom::Rectangle& ok = view.dialog()->okArea();
            EXPECT_EQ(
                picture->getPixel(static_cast<int>(ok.x + ok.width * 0.1), static_cast<int>(ok.y + ok.height / 2)),
                PageDialogView::look().accent);
            press(Keyboard::ENTER);
            EXPECT_EQ(view.picture(), page().drawn);
        }
    }
}

// A page that opens a dialog before it has drawn shows it over a blank page.
TEST_F(PageDialogViewTest, ADialogBeforeThePagesFirstPictureShowsOverABlankPage) {
    page().drawn.reset();
    EXPECT_EQ(view.picture(), nullptr);
    page().openDialog({Dialog::Type::alert, "Welcome", ""});
    const auto picture = view.picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 800);
    press(Keyboard::ENTER);
    EXPECT_EQ(page().answers, (std::vector<Answer>{{true, ""}}));
}

// A browser on a display draws its own dialog into the page's window too: a dialog shows over the page as the
// player saw it before, so do the questions that follow it at once, and after the last answer that picture stays
// until the page has drawn anew, the browser's dialog gone.
TEST_F(PageDialogViewTest, TheBrowsersOwnDrawingOfADialogNeverShows) {
    const auto before = page().drawn;
    EXPECT_EQ(view.picture(), before);
    const auto browsersDialog = display::BitmapData::create(800, 600, false, 0xFF000000u);
    for (const auto type : {Dialog::Type::alert, Dialog::Type::confirm}) {
        page().openDialog({type, "Sure?", ""});
        page().drawn = browsersDialog;
        const auto shown = view.picture();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown->getPixel(1, 1), 0u) << "the browser's dialog shows beneath";
        press(Keyboard::ENTER);
    }
    EXPECT_EQ(view.picture(), before);
    const auto after = display::BitmapData::create(800, 600, false, 0xFF000000u | pageColour);
    page().drawn = after;
    EXPECT_TRUE(testsupport::runUntil(loop, [&] { return view.picture() == after; }));
}

} // namespace
} // namespace platform::media
