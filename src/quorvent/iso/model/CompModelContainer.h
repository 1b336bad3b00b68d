#pragma once

#include "quorvent/iso/model/ComposedModel.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorvent::iso::model {

// The composed models of the library by model id, all of one frame content (images, depth maps or layer
// stacks).
template <class Data>
class CompModelContainer {
public:
    using Composed = ComposedModel<Data>;
    using Model = typename Composed::Model;

    // Replaces any composed model of that id.
    void add(const std::string& modelId, std::shared_ptr<Composed> model) { m_datas[modelId] = std::move(model); }

    // Stores the element model in the composed model of that id, made when there is none, replacing an
    // element of that name.
    void addIAM(const std::string& modelId, const std::string& elementName, std::shared_ptr<Model> elementModel) {
        auto& composed = m_datas[modelId];
        if (composed == nullptr) {
            composed = std::make_shared<Composed>();
        }
        composed->set(elementName, std::move(elementModel));
    }

    // Null for an id never added.
    [[nodiscard]] std::shared_ptr<Composed> get(std::string_view modelId) const {
        const auto found = m_datas.find(modelId);
        return found == m_datas.end() ? nullptr : found->second;
    }

    // Null when there is no composed model of that id or it has no element of that name.
    [[nodiscard]] std::shared_ptr<Model> getIAM(std::string_view modelId, std::string_view elementName) const {
        const auto composed = get(modelId);
        return composed == nullptr ? nullptr : composed->get(elementName);
    }

private:
    std::map<std::string, std::shared_ptr<Composed>, std::less<>> m_datas;
};

} // namespace quorvent::iso::model
