#pragma once

#include "quorvent/iso/animation/utils/Animation.h"
#include "quorvent/iso/animation/utils/AnimationInfo.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/assets/WithOffset.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::model {

// The frames of one model, or of one element of a composed model, and its animations. Data is what a
// frame holds: an image (display::img::ImageInterface), a depth map (ZMap) or a stack of layers
// (ZLayer::Stack). Animations keep the order they were added in, each a block of frames
// (AnimationInfo) following the previous one. Frames and animation records come from the Pool and go
// back to it.
template <class Data> class IsoAssetModel {
public:
    using Frame = tools::assets::WithOffset<Data>;
    using AnimationInfo = animation::utils::AnimationInfo;

    IsoAssetModel() { init(); }
    IsoAssetModel(const IsoAssetModel&) = delete;
    IsoAssetModel& operator=(const IsoAssetModel&) = delete;

    void init() {
        m_animNb = 0;
        m_anims.clear();
        m_dataNb = 0;
        m_data.clear();
    }

    // A model never holds more frames than this.
    static constexpr std::int64_t maxFrames = 1 << 20;

    // Adds an animation of angles runs of length frames after the existing ones; false, with a
    // warning, for a name already used or a frame count beyond maxFrames.
    bool addAnim(const std::string& name, std::int32_t length, std::int32_t angles) {
        if (hasAnim(name)) {
            warn("Animation \"" + name + "\" already exists in IsoAssetModel, skipping addAnim.");
            return false;
        }
        const std::int64_t count = std::int64_t{m_dataNb} + std::int64_t{std::max(0, length)} * std::max(0, angles);
        if (count > maxFrames) {
            warn("Animation \"" + name + "\" would make IsoAssetModel hold more frames than it can, skipping addAnim.");
            return false;
        }
        auto info = tools::container::Pool::get<AnimationInfo>();
        info->init(name, m_dataNb, length, angles, 0);
        m_anims.push_back(std::move(info));
        ++m_animNb;
        grow(static_cast<std::int32_t>(count));
        return true;
    }

    [[nodiscard]] bool hasAnim(std::string_view name) const { return getAnimInfo(name) != nullptr; }

    // Null for a name no animation bears.
    [[nodiscard]] std::shared_ptr<AnimationInfo> getAnimInfo(std::string_view name) const {
        const auto found = std::find_if(m_anims.begin(), m_anims.end(), [name](const auto& info) { return info->name == name; });
        return found == m_anims.end() ? nullptr : *found;
    }

    [[nodiscard]] const std::vector<std::shared_ptr<AnimationInfo>>& getAnimInfos() const { return m_anims; }
    [[nodiscard]] std::int32_t getAnimNb() const { return m_animNb; }
    [[nodiscard]] std::int32_t getDataNb() const { return m_dataNb; }
    [[nodiscard]] std::vector<std::shared_ptr<Frame>>& getDatas() { return m_data; }

    // Null outside the frame vector.
    [[nodiscard]] std::shared_ptr<Frame> getData(std::int32_t index) const {
        return index < 0 || index >= std::ssize(m_data) ? nullptr : m_data[static_cast<std::size_t>(index)];
    }

    void setData(std::int32_t index, std::shared_ptr<Data> datum) {
        if (auto frame = getData(index)) {
            frame->datas = std::move(datum);
        }
    }

    void setDataOffset(std::int32_t index, double offsetX, double offsetY) {
        if (auto frame = getData(index)) {
            frame->setOffsetX(offsetX);
            frame->setOffsetY(offsetY);
        }
    }

    // Every frame loses its datum; frames, offsets and animations stay.
    void clearDatas() {
        for (const auto& frame : m_data) {
            frame->datas = nullptr;
        }
    }

    // Gives every frame and record back to the pool; counts become -1. init makes the model usable again.
    void dispose() {
        for (auto& frame : m_data) {
            frame->datas = nullptr;
            tools::container::Pool::release(nullptr, frame);
        }
        for (auto& info : m_anims) {
            tools::container::Pool::release(nullptr, info);
        }
        m_data.clear();
        m_anims.clear();
        m_dataNb = -1;
        m_animNb = -1;
    }

    // This model becomes an empty one with the source's animations and frame count: its frames have no
    // datum and whatever offsets the pool gives.
    void simpleCopy(const IsoAssetModel& source) {
        dispose();
        init();
        for (const auto& info : source.m_anims) {
            auto copy = tools::container::Pool::get<AnimationInfo>();
            info->clone(*copy);
            m_anims.push_back(std::move(copy));
        }
        m_animNb = std::max(0, source.m_animNb);
        grow(std::max(0, source.m_dataNb));
    }

    // A new playback state over the animations' names and lengths, in the order they were added.
    [[nodiscard]] std::shared_ptr<animation::utils::Animation> buildAnimation(std::int32_t fps = 15) const {
        std::vector<std::string> names;
        std::vector<std::int32_t> lengths;
        for (const auto& info : m_anims) {
            names.push_back(info->name);
            lengths.push_back(info->length);
        }
        return std::make_shared<animation::utils::Animation>(std::move(names), std::move(lengths), fps);
    }

private:
    static void warn(const std::string& message) {
        monitoring::Monitoring::log(monitoring::Criticality::warning, message, "AssetModel");
    }

    void grow(std::int32_t count) {
        while (std::ssize(m_data) < count) {
            m_data.push_back(tools::container::Pool::get<Frame>());
        }
        m_dataNb = count;
    }

    std::int32_t m_dataNb = 0;
    std::vector<std::shared_ptr<Frame>> m_data;
    std::vector<std::shared_ptr<AnimationInfo>> m_anims;
    std::int32_t m_animNb = 0;
};

}  // namespace quorvent::iso::model
