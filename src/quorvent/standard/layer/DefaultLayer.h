#pragma once

#include <string_view>

namespace quorvent::standard::layer {

// The names of the layers the layer system makes by default, bottom to top.
struct DefaultLayer {
    static constexpr std::string_view sceneLayer = "sceneLayer";
    static constexpr std::string_view uiLayer = "uiLayer";
    static constexpr std::string_view loadingLayer = "loadingLayer";
    static constexpr std::string_view debugLayer = "debugLayer";
};

} // namespace quorvent::standard::layer
