#pragma once

#include "quorvent/gui/loadingscreen/ILoadingScreen.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A loading screen that draws nothing and writes every call of the progress system into `calls`
// ("update 0.5", "update 0.5 message", "show true", "add", "remove"); `progresses` keeps the values alone.
class RecordingLoadingScreen : public quorvent::gui::loadingscreen::ILoadingScreen {
public:
    using Container = platform::display::DisplayObjectContainer;

    void update(double progress, std::optional<std::string_view> message) override {
        calls.push_back(message ? fmt::format("update {} {}", progress, *message) : fmt::format("update {}", progress));
        progresses.push_back(progress);
    }
    void show(bool visible) override {
        calls.push_back(visible ? "show true" : "show false");
        shown = visible;
    }
    void setViewport(double, double) override {}
    Container* removeFromContainer() override {
        calls.push_back("remove");
        return std::exchange(container, nullptr);
    }
    bool isShown() const override { return shown; }
    void init(double, double) override {}
    Container* getContainer() const override { return container; }
    void deleteContent() override {}
    void addToContainer(Container& into) override {
        calls.push_back("add");
        container = &into;
    }

    std::vector<std::string> calls;
    std::vector<double> progresses;
    bool shown = false;
    Container* container = nullptr;
};

} // namespace testsupport
