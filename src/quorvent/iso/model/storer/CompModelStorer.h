#pragma once

#include "quorvent/iso/model/storer/ModelStorer.h"

#include <memory>
#include <string>

namespace quorvent::iso::model::storer {

// The storer of a composed model with depth frames: colour resources go to the colour method, depth
// resources to the depth method, each read for the type of the method that takes it.
class CompModelStorer : public ModelStorer {
public:
    CompModelStorer(std::shared_ptr<descriptor::resource::IResourceReader> reader,
                    std::shared_ptr<method::IStoringMethod> colourMethod,
                    std::shared_ptr<method::IStoringMethod> depthMethod);

    void store(const std::string& name, const assets::AssetValue& data, const OnSuccess& onSuccess,
               const OnFail& onFail) override;

private:
    std::shared_ptr<method::IStoringMethod> m_depthMethod;
};

} // namespace quorvent::iso::model::storer
