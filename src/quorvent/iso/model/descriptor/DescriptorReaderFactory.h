#pragma once

#include "quorvent/iso/model/descriptor/IReaderFactory.h"
#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"
#include "quorvent/iso/model/storer/method/factory/IStoringMethodFactory.h"

#include <memory>

namespace quorvent::iso::model::descriptor {

// Makes an XmlModelDescriptorReader per descriptor text, all sharing one storing-method factory and
// one resource-name reader.
class DescriptorReaderFactory : public IReaderFactory {
public:
    // Null arguments give a StoringMethodFactory and an AutoResourceNameReader.
    explicit DescriptorReaderFactory(
        std::shared_ptr<storer::method::factory::IStoringMethodFactory> storingFact = nullptr,
        std::shared_ptr<resource::IResourceReader> resourceReader = nullptr);

    // Null, with an error naming the model and where the text breaks, for a text that is not
    // well-formed XML or has no root element.
    std::shared_ptr<IModelDescriptorReader> get(std::string_view text, std::shared_ptr<ModelLibrary> lib,
                                                const std::string& id) override;

private:
    std::shared_ptr<storer::method::factory::IStoringMethodFactory> m_storingFact;
    std::shared_ptr<resource::IResourceReader> m_resourceReader;
};

} // namespace quorvent::iso::model::descriptor
