#pragma once

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/animation/utils/Animation.h"
#include "quorvent/iso/animation/utils/AnimationInfo.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/assets/WithOffset.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvent::iso::model {

// The frames of one model, or of one element of a composed model, and its animations. Data is what a
// frame holds: an image (display::img::ImageInterface), a depth map (ZMap) or a stack of layers
// (ZLayer::Stack). Each animation is a block of angles x length frames (AnimationInfo), direction after
// direction; the blocks follow one another without gap in the order the records are kept, which is the
// order of the animations' names for buildAnimation and getAnimNames. Frames and animation records come
// from the Pool and go back to it; a frame taken from the pool keeps whatever offsets it had.
template <class Data>
class IsoAssetModel {
public:
    using Frame = tools::assets::WithOffset<Data>;
    using AnimationInfo = animation::utils::AnimationInfo;
    using Records = std::vector<std::shared_ptr<AnimationInfo>>;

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

    // Adds an animation of angles runs of length frames after the existing ones. False, with a warning,
    // for a name already used, a negative length or number of directions, a frame count beyond maxFrames
    // or a disposed model.
    bool addAnim(const std::string& name, std::int32_t length, std::int32_t angles) {
        if (hasAnim(name)) {
            warn(platform::ecma::formatText("Animation \"{}\" already exists in IsoAssetModel, skipping addAnim.",
                                            name));
            return false;
        }
        if (length < 0 || angles < 0 || m_dataNb < 0) {
            warn(platform::ecma::formatText(
                "Animation \"{}\" cannot be added to IsoAssetModel: negative size or disposed model, skipping addAnim.",
                name));
            return false;
        }
        const std::int64_t count = std::int64_t{m_dataNb} + std::int64_t{length} * angles;
        if (count > maxFrames) {
            warn(platform::ecma::formatText(
                "Animation \"{}\" would make IsoAssetModel hold more frames than it can, skipping addAnim.", name));
            return false;
        }
        m_anims.push_back(takeRecord(name, m_dataNb, length, angles));
        ++m_animNb;
        grow(static_cast<std::int32_t>(count));
        return true;
    }

    // start + frame + length x angle of the named animation, without range check; -1, with an error, for a
    // name no animation bears.
    [[nodiscard]] std::int32_t getDataIndex(std::string_view name, std::int32_t angle, std::int32_t frame) const {
        const auto info = getAnimInfo(name);
        if (info == nullptr) {
            monitoring::Monitoring::log(
                monitoring::Criticality::error,
                platform::ecma::formatText("Animation \"{}\" doesn't exists in this IsoAssetModel, returning -1.",
                                           name),
                "AssetModel");
            return -1;
        }
        return info->getFrameIndex(frame, angle);
    }

    [[nodiscard]] bool hasAnim(std::string_view name) const { return findAnim(name) != m_anims.end(); }

    // Null for a name no animation bears.
    [[nodiscard]] std::shared_ptr<AnimationInfo> getAnimInfo(std::string_view name) const {
        const auto found = findAnim(name);
        return found == m_anims.end() ? nullptr : *found;
    }

    [[nodiscard]] const Records& getAnimInfos() const { return m_anims; }

    [[nodiscard]] std::vector<std::string> getAnimNames() const {
        std::vector<std::string> names;
        names.reserve(m_anims.size());
        for (const auto& info : m_anims) {
            names.push_back(info->name);
        }
        return names;
    }

    [[nodiscard]] std::int32_t getAnimNb() const { return m_animNb; }
    [[nodiscard]] std::int32_t getDataNb() const { return m_dataNb; }
    [[nodiscard]] std::vector<std::shared_ptr<Frame>>& getDatas() { return m_data; }
    [[nodiscard]] const std::vector<std::shared_ptr<Frame>>& getDatas() const { return m_data; }

    // Null outside the frame vector.
    [[nodiscard]] std::shared_ptr<Frame> getData(std::int32_t index) const {
        return index < 0 || index >= std::ssize(m_data) ? nullptr : m_data[static_cast<std::size_t>(index)];
    }

    // False outside the frame vector.
    [[nodiscard]] bool hasData(std::int32_t index) const {
        const auto frame = getData(index);
        return frame != nullptr && frame->datas != nullptr;
    }

    // Outside the frame vector: nothing.
    void setData(std::int32_t index, std::shared_ptr<Data> datum) {
        if (auto frame = getData(index)) {
            frame->datas = std::move(datum);
        }
    }

    // Outside the frame vector: nothing.
    void setDataOffset(std::int32_t index, double offsetX, double offsetY) {
        if (auto frame = getData(index)) {
            frame->setOffsetX(offsetX);
            frame->setOffsetY(offsetY);
        }
    }

    // Fills the named animation's block from its start with the data, in block order. An unknown name
    // changes nothing and data beyond the block are dropped, both logged.
    void setAnimData(std::string_view name, const std::vector<std::shared_ptr<Data>>& data) {
        const auto info = requireAnim(name, "setAnimData");
        if (info == nullptr) {
            return;
        }
        const auto [begin, end] = block(*info);
        if (std::ssize(data) > end - begin) {
            warn(platform::ecma::formatText(
                "setAnimData got more data than animation \"{}\" has frames in IsoAssetModel, dropping the rest.",
                name));
        }
        auto datum = data.begin();
        for (auto frame = begin; frame != end && datum != data.end(); ++frame, ++datum) {
            (*frame)->datas = *datum;
        }
    }

    // Every frame of the named animation gets these offsets; an unknown name, logged, changes nothing.
    void setAnimOffsets(std::string_view name, std::int32_t offsetX, std::int32_t offsetY) {
        const auto info = requireAnim(name, "setAnimOffsets");
        if (info == nullptr) {
            return;
        }
        const auto [begin, end] = block(*info);
        std::for_each(begin, end, [&](const auto& frame) {
            frame->setOffsetX(offsetX);
            frame->setOffsetY(offsetY);
        });
    }

    // Moves every frame's real offset by (offsetX, offsetY).
    void addGlobalOffset(double offsetX, double offsetY) {
        for (const auto& frame : m_data) {
            frame->setOffsetX(frame->getRealOffsetX() + offsetX);
            frame->setOffsetY(frame->getRealOffsetY() + offsetY);
        }
    }

    // Every frame loses its datum; frames, offsets and animations stay.
    void clearDatas() {
        for (const auto& frame : m_data) {
            frame->datas = nullptr;
        }
    }

    // False when oldName is no animation's or newName already is one's. Frames do not move.
    bool renameAnim(std::string_view oldName, const std::string& newName) {
        const auto info = getAnimInfo(oldName);
        if (info == nullptr || hasAnim(newName)) {
            return false;
        }
        info->name = newName;
        return true;
    }

    // Cuts the named animation's block out; the later blocks move down. An unknown name: nothing.
    void deleteAnim(std::string_view name) {
        const auto found = findAnim(name);
        if (found == m_anims.end()) {
            return;
        }
        const std::shared_ptr<AnimationInfo> info = *found;
        const auto [begin, end] = block(*info);
        const auto size = static_cast<std::int32_t>(end - begin);
        std::for_each(begin, end, [](const auto& frame) { giveBack(frame); });
        m_data.erase(begin, end);
        for (const auto& other : m_anims) {
            if (other->index > info->index) {
                other->index -= size;
            }
        }
        m_dataNb = static_cast<std::int32_t>(m_data.size());
        m_anims.erase(found);
        tools::container::Pool::release(nullptr, info);
        --m_animNb;
    }

    // Splits the named animation into firstName, its frames 0 to splitFrame of every direction, followed
    // by secondName, the remaining frames. False, changing nothing, for an unknown name, equal new names,
    // a new name that another animation already bears, or a split leaving a part without frame.
    bool divideAnim(std::string_view name, std::int32_t splitFrame, const std::string& firstName,
                    const std::string& secondName) {
        const auto found = findAnim(name);
        if (found == m_anims.end() || firstName == secondName) {
            return false;
        }
        const std::shared_ptr<AnimationInfo> old = *found;
        if (splitFrame < 0 || splitFrame >= old->length - 1) {
            return false;
        }
        if ((firstName != name && hasAnim(firstName)) || (secondName != name && hasAnim(secondName))) {
            warn(
                platform::ecma::formatText("Animation \"{}\" cannot be divided into \"{}\" and \"{}\": another "
                                           "animation already bears one of these names.",
                                           name, firstName, secondName));
            return false;
        }
        regroup(*old, splitFrame);
        const std::int32_t start = old->index;
        const std::int32_t length = old->length;
        const std::int32_t angles = old->angles;
        const std::int32_t secondStart = start + angles * (splitFrame + 1);
        auto first = firstName == name ? old : takeRecord(firstName, 0, 0, 0);
        auto second = secondName == name ? old : takeRecord(secondName, 0, 0, 0);
        first->init(firstName, start, splitFrame + 1, angles, 0);
        second->init(secondName, secondStart, length - splitFrame - 1, angles, 0);
        const auto position = m_anims.erase(found);
        m_anims.insert(position, {first, second});
        if (first != old && second != old) {
            tools::container::Pool::release(nullptr, old);
        }
        ++m_animNb;
        return true;
    }

    // Gives every frame and record back to the pool; counts become -1. init makes the model usable again.
    void dispose() {
        for (const auto& frame : m_data) {
            giveBack(frame);
        }
        for (const auto& info : m_anims) {
            tools::container::Pool::release(nullptr, info);
        }
        m_data.clear();
        m_anims.clear();
        m_dataNb = -1;
        m_animNb = -1;
    }

    // This model becomes an empty one with the source's animations and frame count: its frames have no
    // datum and whatever offsets the pool gives. The source may be this model.
    void simpleCopy(const IsoAssetModel& source) {
        Records copies;
        copies.reserve(source.m_anims.size());
        for (const auto& info : source.m_anims) {
            auto copy = tools::container::Pool::get<AnimationInfo>();
            info->clone(*copy);
            copies.push_back(std::move(copy));
        }
        const std::int32_t animNb = std::max(0, source.m_animNb);
        const std::int32_t dataNb = std::max(0, source.m_dataNb);
        dispose();
        init();
        m_anims = std::move(copies);
        m_animNb = animNb;
        grow(dataNb);
    }

    // A new playback state over the animations' names and lengths, in record order.
    [[nodiscard]] std::shared_ptr<animation::utils::Animation> buildAnimation(std::int32_t fps = 15) const {
        std::vector<std::int32_t> lengths;
        lengths.reserve(m_anims.size());
        for (const auto& info : m_anims) {
            lengths.push_back(info->length);
        }
        return std::make_shared<animation::utils::Animation>(getAnimNames(), std::move(lengths), fps);
    }

private:
    static void warn(const std::string& message) {
        monitoring::Monitoring::log(monitoring::Criticality::warning, message, "AssetModel");
    }

    static std::shared_ptr<AnimationInfo> takeRecord(const std::string& name, std::int32_t index, std::int32_t length,
                                                     std::int32_t angles) {
        auto info = tools::container::Pool::get<AnimationInfo>();
        info->init(name, index, length, angles, 0);
        return info;
    }

    static void giveBack(const std::shared_ptr<Frame>& frame) {
        frame->datas = nullptr;
        tools::container::Pool::release(nullptr, frame);
    }

    using FrameIterator = typename std::vector<std::shared_ptr<Frame>>::iterator;

    // The frames of a record's block, kept inside the frame vector should the record have been changed
    // from outside.
    std::pair<FrameIterator, FrameIterator> block(const AnimationInfo& info) {
        const std::int64_t size = std::ssize(m_data);
        const std::int64_t start = std::clamp<std::int64_t>(info.index, 0, size);
        const std::int64_t end =
            std::clamp<std::int64_t>(std::int64_t{info.index} + std::int64_t{info.length} * info.angles, start, size);
        return {m_data.begin() + start, m_data.begin() + end};
    }

    typename Records::const_iterator findAnim(std::string_view name) const {
        return std::find_if(m_anims.begin(), m_anims.end(), [name](const auto& info) { return info->name == name; });
    }

    std::shared_ptr<AnimationInfo> requireAnim(std::string_view name, std::string_view operation) const {
        auto info = getAnimInfo(name);
        if (info == nullptr) {
            monitoring::Monitoring::log(
                monitoring::Criticality::error,
                platform::ecma::formatText("Animation \"{}\" doesn't exists in this IsoAssetModel, skipping {}.", name,
                                           operation),
                "AssetModel");
        }
        return info;
    }

    // Rewrites the block as frames 0..splitFrame of every direction, then the others of every direction.
    void regroup(const AnimationInfo& info, std::int32_t splitFrame) {
        std::vector<std::shared_ptr<Frame>> firsts;
        std::vector<std::shared_ptr<Frame>> seconds;
        const auto [begin, end] = block(info);
        for (auto frame = begin; frame != end; ++frame) {
            (((frame - begin) % info.length) <= splitFrame ? firsts : seconds).push_back(*frame);
        }
        const auto middle = std::copy(firsts.begin(), firsts.end(), begin);
        std::copy(seconds.begin(), seconds.end(), middle);
    }

    void grow(std::int32_t count) {
        while (std::ssize(m_data) < count) {
            m_data.push_back(tools::container::Pool::get<Frame>());
        }
        m_dataNb = count;
    }

    std::int32_t m_dataNb = 0;
    std::vector<std::shared_ptr<Frame>> m_data;
    Records m_anims;
    std::int32_t m_animNb = 0;
};

} // namespace quorvent::iso::model
