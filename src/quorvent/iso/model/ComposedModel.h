#pragma once

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvent::iso::model {

// The element models of one composed model by element name, in the order they were set. All elements
// share one layout (animations and frame count), so the first one stands for all of them.
template <class Data>
class ComposedModel {
public:
    using Model = IsoAssetModel<Data>;
    using Frame = typename Model::Frame;
    using Element = std::pair<std::string, std::shared_ptr<Model>>;

    // Replaces an element of that name in its place, else appends.
    void set(const std::string& name, std::shared_ptr<Model> model) {
        const auto found = find(name);
        if (found != m_elements.end()) {
            found->second = std::move(model);
        } else {
            m_elements.emplace_back(name, std::move(model));
        }
    }

    [[nodiscard]] std::shared_ptr<Model> get(std::string_view name) const {
        const auto found = find(name);
        return found == m_elements.end() ? nullptr : found->second;
    }

    [[nodiscard]] bool exists(std::string_view name) const { return find(name) != m_elements.end(); }
    [[nodiscard]] const std::vector<Element>& elements() const { return m_elements; }

    // False when there is no element of that name.
    bool remove(std::string_view name) {
        const auto found = find(name);
        if (found == m_elements.end()) {
            return false;
        }
        m_elements.erase(found);
        return true;
    }

    // The element names, in order.
    [[nodiscard]] std::vector<std::string> keys() const {
        std::vector<std::string> names;
        names.reserve(m_elements.size());
        for (const Element& element : m_elements) {
            names.push_back(element.first);
        }
        return names;
    }

    // The first element model; null when there is none.
    [[nodiscard]] std::shared_ptr<Model> getIAM() const {
        return m_elements.empty() ? nullptr : m_elements.front().second;
    }

    // Null without an element.
    [[nodiscard]] std::shared_ptr<animation::utils::Animation> buildAnimation(std::int32_t fps = 15) const {
        const auto first = getIAM();
        return first == nullptr ? nullptr : first->buildAnimation(fps);
    }

    // The first element's record of that animation; null without an element or such an animation.
    [[nodiscard]] std::shared_ptr<typename Model::AnimationInfo> getAnimInfo(std::string_view name) const {
        const auto first = getIAM();
        return first == nullptr ? nullptr : first->getAnimInfo(name);
    }

    // The first element's animation records; none without an element.
    [[nodiscard]] const typename Model::Records& getAnimInfos() const {
        static const typename Model::Records none;
        const auto first = getIAM();
        return first == nullptr ? none : first->getAnimInfos();
    }

    // The first element's frame index, with its error and -1 for an unknown animation; -1, with an error,
    // without an element.
    [[nodiscard]] std::int32_t getDataIndex(std::string_view name, std::int32_t angle, std::int32_t frame) const {
        const auto first = getIAM();
        if (first == nullptr) {
            monitoring::Monitoring::log(
                monitoring::Criticality::error,
                platform::ecma::formatText("Animation \"{}\" asked of a composed model without element, returning -1.",
                                           name),
                "AssetModel");
            return -1;
        }
        return first->getDataIndex(name, angle, frame);
    }

    // For each name in order, that element's frame at index. A name that is not an element, logged as an
    // error, and an index outside the frames give a null entry, so the list stays parallel to the names.
    [[nodiscard]] std::vector<std::shared_ptr<Frame>> getDataElements(const std::vector<std::string>& elementNames,
                                                                      std::int32_t index) const {
        std::vector<std::shared_ptr<Frame>> frames;
        frames.reserve(elementNames.size());
        for (const std::string& name : elementNames) {
            const auto model = get(name);
            if (model == nullptr) {
                monitoring::Monitoring::log(
                    monitoring::Criticality::error,
                    platform::ecma::formatText("Element \"{}\" is not an element of the composed model.", name),
                    "composition");
            }
            frames.push_back(model == nullptr ? nullptr : model->getData(index));
        }
        return frames;
    }

    void setData(std::string_view elementName, std::int32_t index, std::shared_ptr<Data> datum) {
        if (const auto model = get(elementName)) {
            model->setData(index, std::move(datum));
        }
    }

private:
    auto find(std::string_view name) const {
        return std::find_if(m_elements.begin(), m_elements.end(), [name](const Element& e) { return e.first == name; });
    }
    auto find(std::string_view name) {
        return std::find_if(m_elements.begin(), m_elements.end(), [name](const Element& e) { return e.first == name; });
    }

    std::vector<Element> m_elements;
};

} // namespace quorvent::iso::model
