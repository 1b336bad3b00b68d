/*
 * Builds the profiler's panel from text fields and vector shapes and refills it from the figures
 * passed to update. The background and axes depend on the stage's width, so they are drawn when
 * the panel reaches a stage and again on each resize, through a listener that must be released
 * when the panel leaves or dies. The optional inspector row is resolved afresh on every update,
 * walking a typed property path from a root that is held only weakly.
 */
#include "quorvent/standard/debug/utils/ProfilerContent.h"

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberToString.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"
#include "platform/utils/PropertyHolder.h"
#include "quorvent/gui/stats/GraphDrawing.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::standard::debug::utils {

namespace {

using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;

// Both graphs start at the same x. The vertical axes run from y 45 up to 10 and from 90 up to 55,
// so they do not overlap; the inspector row begins below the lower one.
constexpr double axisX = 65;
constexpr double fpsAxisY = 45;
constexpr double memAxisY = 90;
constexpr double graphRise = 35;
constexpr double rightMargin = 15;
constexpr double inspectorY = 98;

// Yields 0 while the object is not on a stage.
double stageWidth(const platform::display::DisplayObject& object) {
    const auto* stage = dynamic_cast<const platform::display::Stage*>(object.stage());
    return stage == nullptr ? 0 : stage->stageWidth();
}

// A path with n dots gives n + 1 names, empty ones included: "a..b" gives "a", "" and "b". The
// result therefore holds at least one name.
std::vector<std::string> splitAtDots(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        names.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    names.push_back(path.substr(start));
    return names;
}

} // namespace

// The row's presence is fixed here: m_hasMain stays true even if the root, kept as a weak pointer,
// later expires. The taller band of 120 makes room for the inspector's input field, which ends at
// 98 + 18 = 116.
ProfilerContent::ProfilerContent(std::shared_ptr<const platform::utils::PropertyHolder> root)
    : m_undefinedTf("_sans", 9, 0xFF88AA),
      m_tf("_sans", 9, 0xCCCCCC),
      m_mb(std::make_shared<platform::display::Shape>()),
      m_main(root),
      m_hasMain(root != nullptr),
      m_fps(std::make_shared<platform::display::Shape>()),
      m_existsTf("_sans", 9, 0x99CCFF),
      m_boxHeight(root == nullptr ? 100 : 120),
      m_box(std::make_shared<platform::display::Shape>()) {
    setMouseEnabled(false);
    m_fps->setX(axisX);
    m_fps->setY(fpsAxisY);
    m_mb->setX(axisX);
    m_mb->setY(memAxisY);
    const TextFormat label("_sans", 15, 0xCCCCCC);
    m_minFpsTxtBx = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, m_tf, 60, 37);
    m_maxFpsTxtBx = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, m_tf, 60, 5);
    m_fpsLabel = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, label, 150, 16);
    m_minMemTxtBx = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, m_tf, 60, 83);
    m_maxMemTxtBx = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, m_tf, 60, 50);
    m_memLabel = gui::stats::GraphDrawing::label(TextFieldAutoSize::right, label, 155, 66);
    // The order is the stacking order: m_box comes first so that the band lies beneath the texts
    // and graphs.
    for (const std::shared_ptr<platform::display::DisplayObject>& child :
         std::vector<std::shared_ptr<platform::display::DisplayObject>>{
             m_box, m_fpsLabel, m_minFpsTxtBx, m_maxFpsTxtBx, m_memLabel, m_minMemTxtBx, m_maxMemTxtBx, m_fps, m_mb}) {
        addChild(child);
    }
    // These three fields stay null without a root, which is why update checks m_hasMain before it
    // runs the inspector.
    if (m_hasMain) {
        m_infoTxtBx = gui::stats::GraphDrawing::label(TextFieldAutoSize::left, TextFormat("_sans", 11, 0xCCCCCC), 290,
                                                      inspectorY);
        m_inspectLabel = gui::stats::GraphDrawing::label(TextFieldAutoSize::left, m_tf, 7, inspectorY);
        m_inspectLabel->setText("Inspect Object :");
        m_inspectInputTxt = std::make_shared<platform::text::TextField>();
        m_inspectInputTxt->setType(platform::text::TextFieldType::input);
        m_inspectInputTxt->setDefaultTextFormat(m_existsTf);
        m_inspectInputTxt->setText("stage.frameRate");
        m_inspectInputTxt->setX(80);
        m_inspectInputTxt->setY(inspectorY);
        m_inspectInputTxt->setWidth(200);
        m_inspectInputTxt->setHeight(18);
        addChild(m_infoTxtBx);
        addChild(m_inspectLabel);
        addChild(m_inspectInputTxt);
    }
    addEventListener(platform::events::Event::ADDED_TO_STAGE, {this, &ProfilerContent::added});
    addEventListener(platform::events::Event::REMOVED_FROM_STAGE, {this, &ProfilerContent::removed});
}

ProfilerContent::~ProfilerContent() {
    // The stage's listener is bound to this object, so it must be gone before the object is, even
    // if the panel was never taken off the stage.
    if (auto* stage = m_listenedStage.get()) {
        stage->removeEventListener(platform::events::Event::RESIZE, {this, &ProfilerContent::resize});
    }
}

// Redraws from nothing, so it can be called any number of times. The line style is set after the
// rectangle, which leaves the band without an outline. On a stage 800 wide the horizontal axes run
// from x 65 to 785.
void ProfilerContent::drawBand() {
    const double width = stageWidth(*this);
    auto& graphics = m_box->graphics();
    graphics.clear();
    graphics.beginFill(0x000000, 0.7);
    graphics.drawRect(0, 0, width, m_boxHeight);
    graphics.lineStyle(1, 0xFFFFFF, 0.5);
    for (const double axisY : {fpsAxisY, memAxisY}) {
        graphics.moveTo(axisX, axisY);
        graphics.lineTo(axisX, axisY - graphRise);
        graphics.moveTo(axisX, axisY);
        graphics.lineTo(width - rightMargin, axisY);
    }
    graphics.endFill();
}

void ProfilerContent::resize(platform::events::Event&) {
    drawBand();
}

void ProfilerContent::added(platform::events::Event& event) {
    // Only the panel's own arrival counts; an event aimed at another object must not register the
    // resize listener.
    if (event.target() != this) {
        return;
    }
    drawBand();
    if (auto* stage = dynamic_cast<platform::display::Stage*>(this->stage())) {
        stage->addEventListener(platform::events::Event::RESIZE, {this, &ProfilerContent::resize});
        // Kept so that removed and the destructor unregister from the very stage that was listened
        // to, without relying on stage() at that moment.
        m_listenedStage = platform::events::WatchedPtr<platform::display::Stage>(stage);
    }
}

void ProfilerContent::removed(platform::events::Event& event) {
    if (event.target() != this) {
        return;
    }
    if (auto* stage = m_listenedStage.get()) {
        stage->removeEventListener(platform::events::Event::RESIZE, {this, &ProfilerContent::resize});
    }
    // Emptied so that the destructor does not try to unregister a second time.
    m_listenedStage = {};
}

void ProfilerContent::update(double runningTime, std::int32_t minFps, std::int32_t maxFps, double minMem, double maxMem,
                             std::int32_t currentFps, double currentMem, double averageFps,
                             const std::deque<std::int32_t>& fpsList, const std::deque<double>& memList,
                             std::int32_t history) {
    using platform::ecma::numberToString;
    // The extremes stay blank until a full second has run and a memory maximum has been recorded,
    // since before that they are only starting values.
    if (runningTime >= 1 && maxMem > 0) {
        m_minFpsTxtBx->setText(numberToString(minFps));
        m_maxFpsTxtBx->setText(numberToString(maxFps));
        m_minMemTxtBx->setText(numberToString(minMem));
        m_maxMemTxtBx->setText(numberToString(maxMem));
    }
    // The average is cut to a whole number: 59.8 is shown as 59.
    m_fpsLabel->setText(numberToString(currentFps) + " FPS\n" + numberToString(platform::ecma::toInt32(averageFps)) +
                        " Avg");
    m_memLabel->setText(numberToString(currentMem) + " Mb");
    if (m_hasMain) {
        updateInspector();
    }
    // Both limits belong to the outer colours. With extremes of 0 and 60, rates up to 42 take the
    // low colour, rates from 54 the high one, and those between the normal one.
    drawGraph(*m_fps, fpsList, minFps, maxFps, history, [](double ratio) {
        return ratio <= 0.7 ? FPS_LINE_COLOR_LOW : ratio >= 0.9 ? FPS_LINE_COLOR_HIGH : FPS_LINE_COLOR_NORMAL;
    });
    // For memory the high end is the alarming one. Between extremes of 10 and 30 Mb, values up to
    // 22 are low and values from 29 high.
    drawGraph(*m_mb, memList, minMem, maxMem, history, [](double ratio) {
        return ratio <= 0.6 ? MEM_LINE_COLOR_LOW : ratio >= 0.95 ? MEM_LINE_COLOR_HIGH : MEM_LINE_COLOR_NORMAL;
    });
}

// Scales each sample to a ratio between the extremes. The 80 taken off is axisX plus rightMargin,
// so the curve spans the horizontal axis. 60 samples have 59 gaps: a stage 670 wide leaves 590, a
// step of 10. A history of 1 or less gets step 0, which avoids dividing by zero.
template <class List, class Colour>
void ProfilerContent::drawGraph(platform::display::Shape& graph, const List& values, double min, double max,
                                std::int32_t history, Colour colourOf) {
    const double drawWidth = stageWidth(*this) - 80;
    const double range = max - min;
    // With no range (every sample equal) the line lies on the axis.
    gui::stats::GraphDrawing::drawSeries(
        graph.graphics(), values, drawWidth, history > 1 ? drawWidth / (history - 1) : 0, graphRise,
        [&](double value) { return range == 0 ? 0 : (value - min) / range; }, colourOf);
}

// The two calls share the value field: resolvePath writes it on success, and showPathFormat
// empties it on failure.
void ProfilerContent::updateInspector() {
    showPathFormat(resolvePath(m_inspectInputTxt->text()));
}

// Looks up one name per round, each in the holder found by the round before. "stage.frameRate"
// reads "stage" from the root, then "frameRate" from that holder, and shows the result. The locked
// pointer keeps the root alive during the walk; an expired root counts as an unresolved path.
bool ProfilerContent::resolvePath(const std::string& path) {
    auto root = m_main.lock();
    if (root == nullptr) {
        return false;
    }
    // A path that begins with a dot is not split: ".x" is looked up whole, as one name.
    const std::size_t dot = path.find('.');
    const std::vector<std::string> names =
        dot != std::string::npos && dot != 0 ? splitAtDots(path) : std::vector<std::string>{path};
    const platform::utils::PropertyHolder* current = root.get();
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto value = current == nullptr ? std::nullopt : current->getPublicProperty(names[index]);
        if (!value) {
            return false;
        }
        // Only the last name's value is shown, whatever its kind; the values before it serve as
        // steps.
        if (index + 1 == names.size()) {
            m_infoTxtBx->setText(platform::utils::propertyText(*value));
            return true;
        }
        // A null on the way has nothing to look the next name up in.
        const auto* next = std::get_if<const platform::utils::PropertyHolder*>(&*value);
        // A value that is no holder, such as a number, also becomes null here, so a further name
        // after it makes the next round return false.
        current = next == nullptr ? nullptr : *next;
    }
    return false;
}

void ProfilerContent::showPathFormat(bool resolves) {
    if (!resolves) {
        m_infoTxtBx->setText("");
    }
    m_inspectInputTxt->setDefaultTextFormat(resolves ? m_existsTf : m_undefinedTf);
    // Assigning the text to itself gives it the new default format.
    m_inspectInputTxt->setText(std::string(m_inspectInputTxt->text()));
}

} // namespace quorvent::standard::debug::utils
