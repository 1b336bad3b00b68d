// Pages in the real browser take the player's pointer and keys: clicks, drags, selects and dialogs.
#include "platform/web/PageDialogs.h"
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserInputTest : public BrowserWebViewTest {};

// The player's pointer and keys over a page shown reach it as a player's own (trusted events, in the page's
// coordinates), its hover look shows on the stage, and the game under the view port hears nothing of them.
TEST_F(BrowserInputTest, ThePlayersPointerAndKeysReachThePageShownAndNotTheGame) {
    server.route("/input.html",
                 page("<style>body { margin: 0; height: 2000px; background: #ffffff; }"
                      "#b { position: absolute; left: 20px; top: 30px; width: 100px; height: 40px; border: 0; "
                      "background: #204080; } #b:hover { background: #c04020; }"
                      "#field { position: absolute; left: 20px; top: 100px; }</style>"
                      "<button id='b'>Go</button><input id='field'><script>"
                      "document.getElementById('b').addEventListener('click', (event) => "
                      "Echo('click ' + event.isTrusted + ' ' + event.detail + ' ' + event.offsetX + ',' + "
                      "event.offsetY));"
                      "document.getElementById('field').addEventListener('keydown', (event) => {"
                      "if (event.key === 'Enter') Echo('typed ' + event.target.value); });"
                      "addEventListener('keydown', (event) => { if (event.key === 'a') Echo('a ' + event.repeat); });"
                      "</script>"));
    StagePictures pictures(*s_loop, 400, 300);
    auto ground = std::make_shared<display::Sprite>();
    ground->graphics().beginFill(0x808080);
    ground->graphics().drawRect(0, 0, 400, 300);
    pictures.stage().addChild(ground);
    std::vector<std::string> game;
    for (const auto type : {events::MouseEvent::MOUSE_OVER, events::MouseEvent::MOUSE_OUT,
                            events::MouseEvent::MOUSE_DOWN, events::MouseEvent::MOUSE_WHEEL}) {
        ground->addEventListener(type, [&](Event& event) { game.push_back(event.type()); });
    }
    app::PointerInput pointer(pictures.stage());
    app::KeyInput keys(pictures.stage());
    app::WebViewInput input(pictures.stage(), pointer, keys);
    const auto at = [&](app::InputEvent::Kind kind, double x, double y) {
        app::InputEvent event{kind};
        event.x = x;
        event.y = y;
        input.apply(event);
    };
    const auto key = [&](std::uint32_t code) {
        input.apply({app::InputEvent::Kind::keyDown, code});
        input.apply({app::InputEvent::Kind::keyUp, code});
    };
    const auto type = [&](const std::string& text) {
        app::InputEvent event{app::InputEvent::Kind::text};
        event.text = text;
        input.apply(event);
    };
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(50, 40, 300, 200));
    open(probe, server.url("/input.html"));
    ASSERT_EQ(pictures.until(120, 90, 0xFF204080u).back(), 0xFF204080u);
    at(app::InputEvent::Kind::pointerMove, 10, 10);
    at(app::InputEvent::Kind::pointerMove, 120, 90);
    // The button's hover look, as the page draws it.
    EXPECT_EQ(pictures.until(120, 90, 0xFFC04020u).back(), 0xFFC04020u);
    at(app::InputEvent::Kind::pointerDown, 120, 90);
    at(app::InputEvent::Kind::pointerUp, 120, 90);
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.back()), "click true 1 50,20");
    // Into the field, typed, mended, and sent with Enter.
    key(ui::Keyboard::TAB);
    type("helo");
    key(ui::Keyboard::LEFT);
    type("l");
    key(ui::Keyboard::END);
    type("x");
    key(ui::Keyboard::BACKSPACE);
    key(ui::Keyboard::ENTER);
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 2; }));
    EXPECT_EQ(dataOf(probe.answers.back()), "typed hello");
    // Back to the button, which Space presses.
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::SHIFT});
    key(ui::Keyboard::TAB);
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::SHIFT});
    key(ui::Keyboard::SPACE);
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 3; }));
    EXPECT_EQ(dataOf(probe.answers.back()).substr(0, 13), "click true 0 ");
    // A key held down: the system's repeats reach the page as repeats.
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::A});
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::A});
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::A});
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 5; }));
    EXPECT_EQ(dataOf(probe.answers[3]), "a false");
    EXPECT_EQ(dataOf(probe.answers[4]), "a true");
    app::InputEvent wheel{app::InputEvent::Kind::wheel};
    wheel.delta = -3;
    input.apply(wheel);
    // Three notches, as far as the browser scrolls in a window of its own.
    EXPECT_TRUE(waitFor([&] { return echo(probe, "scrollY") == "360"; }));
    EXPECT_EQ(game, (std::vector<std::string>{"mouseOver", "mouseOut"}));
}

// Drags made with the button held work as in a browser window: items dragged and dropped on their place (HTML5
// drag and drop; one drag made all at once, one that the page has started before the pointer goes on, and one
// that Escape cancels), an element that captures the pointer and keeps it until the release, a slider and a
// scroll bar's thumb.
TEST_F(BrowserInputTest, DragsWithTheButtonHeldWorkAsInABrowserWindow) {
    server.route(
        "/drags.html",
        page("<style>body { margin: 0; background: #f0f0f0; } div { position: absolute; }"
             ".item { left: 10px; top: 10px; width: 80px; height: 40px; background: #3366cc; }"
             "#second { top: 60px; }"
             "#zone { left: 300px; top: 10px; width: 140px; height: 100px; background: #ffffff; }"
             "#knob { left: 10px; top: 150px; width: 60px; height: 40px; background: #cc6633; touch-action: none; }"
             "#slider { position: absolute; left: 10px; top: 250px; width: 200px; margin: 0; }"
             "#scroller { left: 300px; top: 150px; width: 140px; height: 140px; overflow-y: scroll; }</style>"
             "<div id='first' class='item' draggable='true'></div><div id='second' class='item' draggable='true'>"
             "</div><div id='zone'></div><div id='knob'></div>"
             "<input id='slider' type='range' min='0' max='100' value='0'>"
             "<div id='scroller'><div style='position: static; height: 700px'></div></div><script>"
             "const heard = [];"
             "const zone = document.getElementById('zone');"
             "for (const item of document.querySelectorAll('.item')) {"
             "  item.addEventListener('dragstart', (event) => {"
             "    heard.push('started ' + item.id); event.dataTransfer.setData('text/plain', item.id); });"
             "  item.addEventListener('dragend', () => heard.push('ended ' + item.id)); }"
             "zone.addEventListener('dragover', (event) => event.preventDefault());"
             "zone.addEventListener('drop', (event) => { event.preventDefault();"
             "  const id = event.dataTransfer.getData('text/plain');"
             "  heard.push('dropped ' + id); zone.appendChild(document.getElementById(id)); });"
             "const knob = document.getElementById('knob');"
             "knob.addEventListener('pointerdown', (event) => knob.setPointerCapture(event.pointerId));"
             "for (const type of ['gotpointercapture', 'lostpointercapture', 'pointerup'])"
             "  knob.addEventListener(type, () => heard.push(type));"
             "knob.addEventListener('pointermove', (event) => {"
             "  if (knob.hasPointerCapture(event.pointerId)) knob.style.left = (event.clientX - 30) + 'px'; });"
             "</script>"));
    StagePictures pictures(*s_loop, 500, 400);
    app::PointerInput pointer(pictures.stage());
    app::KeyInput keys(pictures.stage());
    app::WebViewInput input(pictures.stage(), pointer, keys);
    const auto at = [&](app::InputEvent::Kind kind, geom::Point point) {
        app::InputEvent event{kind};
        // Page pixels to the stage's.
        event.x = point.x + 20;
        event.y = point.y + 10;
        input.apply(event);
    };
    ViewProbe probe(*s_loop);
    // Moved from `from` to `to` in steps: all at once, or at a player's pace, the page drawn anew after each
    // move before the next (each move of those drags changes its look).
    const auto move = [&](geom::Point from, geom::Point to, bool paced) {
        constexpr int steps = 8;
        for (int step = 1; step <= steps; ++step) {
            const auto before = probe.view->picture();
            at(app::InputEvent::Kind::pointerMove, geom::Point::interpolate(to, from, step / double(steps)));
            ASSERT_TRUE(!paced || waitFor([&] { return probe.view->picture() != before; })) << step;
        }
    };
    // Pressed at `from`, moved to `to`, released there.
    const auto drag = [&](geom::Point from, geom::Point to, bool paced) {
        at(app::InputEvent::Kind::pointerMove, from);
        at(app::InputEvent::Kind::pointerDown, from);
        move(from, to, paced);
        at(app::InputEvent::Kind::pointerUp, to);
    };
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(20, 10, 460, 380));
    open(probe, server.url("/drags.html"));
    ASSERT_EQ(pictures.until(40, 30, 0xFF3366CCu).back(), 0xFF3366CCu);
    // Whether the page says `expected` once it has taken the drag, which may be a few frames after its release.
    const auto heard = [&](const std::string& literal, const std::string& expected) {
        std::string said;
        const bool heard = waitFor([&] {
            said = echo(probe, literal);
            return said == expected;
        });
        EXPECT_EQ(said, expected);
        return heard;
    };
    drag({50, 30}, {370, 60}, false);
    ASSERT_TRUE(heard("heard.join(' ')", "started first dropped first ended first"));
    // Held: pressed, moved until the page has started the drag, then on to the drop zone.
    const auto holdAndStart = [&](geom::Point from, geom::Point to, const std::string& started) {
        at(app::InputEvent::Kind::pointerMove, from);
        at(app::InputEvent::Kind::pointerDown, from);
        move(from, to, false);
        return heard("heard[heard.length - 1]", started);
    };
    ASSERT_TRUE(holdAndStart({50, 80}, {70, 80}, "started second"));
    move({70, 80}, {370, 60}, false);
    at(app::InputEvent::Kind::pointerUp, {370, 60});
    ASSERT_TRUE(
        heard("heard.slice(3).join(' ') + ' ' + zone.children.length", "started second dropped second ended second 2"));
    // Out of the zone again, cancelled on the way: the item stays.
    ASSERT_TRUE(holdAndStart({350, 40}, {300, 60}, "started first"));
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::ESCAPE});
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::ESCAPE});
    move({300, 60}, {150, 120}, false);
    at(app::InputEvent::Kind::pointerUp, {150, 120});
    ASSERT_TRUE(heard("heard.slice(6).join(' ') + ' ' + zone.children.length", "started first ended first 2"));
    drag({40, 170}, {200, 180}, true);
    ASSERT_TRUE(heard("heard.slice(-3).join(' ') + ' ' + knob.style.left",
                      "gotpointercapture pointerup lostpointercapture 170px"));
    drag({12, 258}, {210, 258}, true);
    ASSERT_TRUE(heard("document.getElementById('slider').value", "100"));
    // The thumb dragged 44 pixels down its track moves the content about 296 (a press on the track scrolls
    // a page, 122, at a time).
    drag({433, 176}, {433, 220}, true);
    ASSERT_TRUE(heard("((top) => top > 280 && top < 310)(document.getElementById('scroller').scrollTop)", "true"));
}

// A select at 20, 20 of its document, whose second option is green unless `styled` says otherwise.
std::string selectMarkup(const std::string& styled = "style='background: #00aa55'") {
    return "<select style='position: absolute; left: 20px; top: 20px; width: 140px; font: 16px sans-serif'><option "
           "value='a'>Alpha</option><option value='b' " +
           styled + ">Beta</option><option value='c'>Gamma</option></select>";
}

// Defines watch(select): from then on, state() tells the select's look, whether its list is open, where the
// middle of its second option is, its value and the values its changes gave.
const std::string selectWatch =
    "const changes = []; let watched; function watch(s) { watched = s; s.addEventListener('change', () => "
    "changes.push(s.value)); } function state() { const box = watched.options[1].getBoundingClientRect(); return "
    "[getComputedStyle(watched).appearance, watched.matches(':open'), Math.round(box.left + box.width / 2), "
    "Math.round(box.top + box.height / 2), watched.value, changes.join()].join(' '); }";

// A select's list opens over the page, drawn by the page itself and so on the stage, and takes the player's
// click, wherever the select is and whatever the page does with its own style sheets; the page's own style of it
// stays, and an author's rule for its look wins.
TEST_F(BrowserInputTest, ASelectsListOpensOnTheStageAndTakesAClick) {
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    // A frame's select tells its state to the page, which keeps the last.
    const std::string frameHeard =
        "<script>let said = ''; addEventListener('message', (event) => { said = event.data; }); "
        "function state() { return said; }</script>";
    const auto frame = [&](const std::string& origin) {
        return "<iframe src='" + origin +
               "/frame.html' style='position: absolute; left: 0; top: 0; width: 300px; height: 200px; border: "
               "0'></iframe>" +
               frameHeard;
    };
    const auto shadowed = [&](const std::string& mode) {
        return "<div id='host'></div><script>" + selectWatch + " const root = document.getElementById('host')" +
               ".attachShadow({mode: '" + mode + "'}); root.innerHTML = \"" + selectMarkup() +
               "\"; watch(root.querySelector('select'));</script>";
    };
    const std::string watchTop = "<script>" + selectWatch + " watch(document.querySelector('select'));</script>";
    // The page's own sheet gives the option its green, so that it shows the sheet is still there.
    const std::string ownSheet =
        "const own = new CSSStyleSheet(); own.replaceSync('option[value=b] { background: #00aa55 }'); ";
    server.route("/frame.html", page(selectMarkup() + "<script>" + selectWatch +
                                     " watch(document.querySelector('select')); "
                                     "setInterval(() => parent.postMessage(state(), '*'), 50);</script>"));
    const struct {
        std::string name;
        std::string body;
        // The select's look once the page is done, and whether it takes a click.
        std::string look;
        bool clicked;
    } cases[] = {
        {"the top document", selectMarkup() + watchTop, "base-select", true},
        {"an open shadow root", shadowed("open"), "base-select", true},
        {"a closed shadow root", shadowed("closed"), "base-select", true},
        {"a shadow root the parser attaches",
         "<div id='host'><template shadowrootmode='open'>" + selectMarkup() + "</template></div><script>" +
             selectWatch + " watch(document.getElementById('host').shadowRoot.querySelector('select'));</script>",
         "base-select", true},
        {"a frame of the same site", frame(""), "base-select", true},
        {"a frame of another site drawn by another process", frame("http://localhost:" + port), "base-select", true},
        {"a page that sets its adopted sheets",
         selectMarkup("") + "<script>" + ownSheet + "document.adoptedStyleSheets = [own];</script>" + watchTop,
         "base-select", true},
        {"a page that empties its adopted sheets and adds its own",
         selectMarkup("") + "<script>" + ownSheet +
             "document.adoptedStyleSheets.length = 0; document.adoptedStyleSheets.push(own);</script>" + watchTop,
         "base-select", true},
        {"a page that empties its adopted sheets later, from a list it kept",
         selectMarkup("") + "<script>" + ownSheet +
             "const kept = document.adoptedStyleSheets; setTimeout(() => { kept.length = 0; kept.push(own); });"
             "</script>" +
             watchTop,
         "auto", true},
        {"a page whose author asks for the system's look",
         "<style>* { appearance: auto }</style>" + selectMarkup() + watchTop, "auto", false},
    };
    for (const auto& select : cases) {
        SCOPED_TRACE(select.name);
        server.route("/select.html", page("<style>body { margin: 0; background: #ffffff; }</style>" + select.body));
        StagePictures pictures(*s_loop, 400, 300);
        ViewProbe probe(*s_loop);
        probe.view->setStage(&pictures.stage());
        const geom::Rectangle place(50, 40, 300, 200);
        probe.view->setViewPort(place);
        open(probe, server.url("/select.html"));
        ASSERT_EQ(pictures.until(60, 230, 0xFFFFFFFFu).back(), 0xFFFFFFFFu);
        std::string state;
        const auto stateIs = [&](const std::function<bool(std::istringstream&)>& wanted) {
            return waitFor([&] {
                state = echo(probe, "state()");
                std::istringstream words(state);
                return wanted(words);
            });
        };
        const auto looks = [&](const std::string& wanted) {
            return [wanted](std::istringstream& words) {
                std::string word;
                return words >> word && word == wanted;
            };
        };
        ASSERT_TRUE(stateIs(looks(select.look))) << state;
        if (!select.clicked) {
            continue;
        }
        const auto look = looks("base-select");
        const auto click = [&](double x, double y) {
            for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
                probe.view->pointer({.type = type,
                                     .x = place.x + x,
                                     .y = place.y + y,
                                     .button = WebViewBackend::Pointer::Button::left,
                                     .buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0,
                                     .clickCount = 1});
            }
        };
        // A frame takes no click for a moment after it came, nor while its page is asked for its state again and
        // again (each answer a navigation the view holds back), as in a browser's window: a click that changed
        // nothing is given again, and the state is asked a few times a second.
        const auto clickUntil = [&](const std::function<std::pair<int, int>()>& where,
                                    const std::function<bool(std::istringstream&)>& wanted) {
            int polls = 0;
            return stateIs([&](std::istringstream& words) {
                if (wanted(words)) {
                    return true;
                }
                if (polls++ % 3 == 0) {
                    const auto [clickX, clickY] = where();
                    click(clickX, clickY);
                }
                const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
                testsupport::runUntil(*s_loop, [&] { return std::chrono::steady_clock::now() >= next; });
                return false;
            });
        };
        int x = 0;
        int y = 0;
        ASSERT_TRUE(clickUntil([] { return std::pair(60, 30); },
                               [&](std::istringstream& words) {
                                   std::string opened;
                                   return look(words) && words >> opened && opened == "true" && words >> x >> y;
                               }))
            << state;
        // Below the select, over what the page had there.
        EXPECT_GT(y, 50);
        EXPECT_EQ(pictures.until(static_cast<int>(place.x) + x, static_cast<int>(place.y) + y, 0xFF00AA55u).back(),
                  0xFF00AA55u);
        const std::pair option(x, y);
        EXPECT_TRUE(clickUntil([&] { return option; },
                               [&](std::istringstream& words) {
                                   std::string opened;
                                   std::string value;
                                   std::string changes;
                                   return look(words) && words >> opened >> x >> y >> value >> changes &&
                                          opened == "false" && value == "b" && changes == "b";
                               }))
            << state;
    }
}

// A page's dialogs wait for the player, shown over the page: each gets what the player answered (Enter, Escape,
// a click, a prompt's text mended) and the page goes on. A page asking for dialogs without end has those past
// the tenth in ten seconds answered unseen, with a line, and goes on as well.
TEST_F(BrowserInputTest, APagesDialogsWaitForThePlayersAnswer) {
    server.route("/quiz.html",
                 page("<script>addEventListener('load', () => setTimeout(() => { alert('Welcome'); "
                      "const a = confirm('Go on?'); const b = confirm('Sure?'); const c = prompt('Name?', 'Ann'); "
                      "Echo([a, b, c].join(' ')); }));</script>"));
    server.route("/flood.html", page("<script>addEventListener('load', () => setTimeout(() => { let n = 0; "
                                     "for (; n < 40; n++) alert(n); Echo('went on ' + n); }));</script>"));
    StagePictures pictures(*s_loop, 400, 300);
    app::PointerInput pointer(pictures.stage());
    app::KeyInput keys(pictures.stage());
    app::WebViewInput input(pictures.stage(), pointer, keys);
    const auto key = [&](std::uint32_t code) {
        input.apply({app::InputEvent::Kind::keyDown, code});
        input.apply({app::InputEvent::Kind::keyUp, code});
    };
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 400, 300));
    // Waits for the next dialog and draws it, as the runner does before the player sees it.
    const auto dialog = [&] {
        EXPECT_TRUE(waitFor([&] { return probe.view->dialog() != nullptr; }));
        pictures.frame(0, 0);
    };
    open(probe, server.url("/quiz.html"));
    dialog();
    key(ui::Keyboard::ENTER);
    dialog();
    key(ui::Keyboard::ENTER);
    dialog();
    key(ui::Keyboard::ESCAPE);
    dialog();
    key(ui::Keyboard::BACKSPACE);
    app::InputEvent typed{app::InputEvent::Kind::text};
    typed.text = "a";
    input.apply(typed);
    const geom::Rectangle ok = probe.view->dialog()->okArea();
    for (const auto kind : {app::InputEvent::Kind::pointerDown, app::InputEvent::Kind::pointerUp}) {
        app::InputEvent event{kind};
        event.x = ok.x + ok.width / 2;
        event.y = ok.y + ok.height / 2;
        input.apply(event);
    }
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.back()), "true false Ana");

    testsupport::RecordingDiagnostics diagnostics;
    open(probe, server.url("/flood.html"));
    // The quiz's dialogs count as well: the view's, whatever page asks.
    std::size_t answered = 0;
    ASSERT_TRUE(waitFor([&] {
        if (probe.view->dialog() != nullptr) {
            pictures.frame(0, 0);
            key(ui::Keyboard::ENTER);
            ++answered;
        }
        return probe.answers.size() == 2;
    }));
    EXPECT_EQ(answered, PageDialogs::burstShown - 4);
    EXPECT_EQ(dataOf(probe.answers.back()), "went on 40");
    EXPECT_EQ(diagnostics.count("warning", fmt::format("the page \"{}\" asked for more than 10 dialogs in 10 s: those "
                                                       "that follow are answered unseen until it asks for fewer",
                                                       server.url("/flood.html"))),
              1u);
}

// No one sees the dialog of a page not shown: it is answered at once, and the page goes on.
TEST_F(BrowserInputTest, TheDialogsOfAPageNotShownAreAnsweredAtOnce) {
    server.route("/dialogs.html", page("<script>alert('read'); const answer = confirm('sure?');</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/dialogs.html"));
    EXPECT_EQ(echo(probe, "answer + ' ' + prompt('name?')"), "false null");
}

} // namespace
} // namespace platform::web::browsertest
