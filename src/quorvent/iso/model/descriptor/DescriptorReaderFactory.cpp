/*
 * Turns descriptor text into a reader that owns the parsed XML. The text is parsed first, and a
 * failure is logged under the model's id and gives null, so no reader is made over a broken
 * document. On success the new reader receives the library, the id and the two shared helpers, for
 * which the constructor has supplied defaults where needed.
 */
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/TextPosition.h"
#include "quorvent/iso/model/descriptor/XmlModelDescriptorReader.h"
#include "quorvent/iso/model/descriptor/resource/AutoResourceNameReader.h"
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <pugixml.hpp>

#include <utility>

namespace quorvent::iso::model::descriptor {

using platform::ecma::formatText;

DescriptorReaderFactory::DescriptorReaderFactory(
    std::shared_ptr<storer::method::factory::IStoringMethodFactory> storingFact,
    std::shared_ptr<resource::IResourceReader> resourceReader)
    : m_storingFact(storingFact != nullptr ? std::move(storingFact)
                                           : std::make_shared<storer::method::factory::StoringMethodFactory>()),
      m_resourceReader(resourceReader != nullptr ? std::move(resourceReader)
                                                 : std::make_shared<resource::AutoResourceNameReader>()) {}

std::shared_ptr<IModelDescriptorReader> DescriptorReaderFactory::get(std::string_view text,
                                                                     std::shared_ptr<ModelLibrary> lib,
                                                                     const std::string& id) {
    // Shared, because the reader keeps a pugixml node that points into the document and must not
    // outlive it. load_buffer copies the bytes, so text need only last for this call.
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size());
    std::string problem;
    if (!parsed) {
        problem = platform::utils::TextPosition::xmlProblem(text, parsed);
    } else if (document->document_element() == nullptr) {
        problem = "no root element";
    }
    if (!problem.empty()) {
        monitoring::Monitoring::log(monitoring::Criticality::error,
                                    formatText("Can't read the descriptor of model \"{}\": {}.", id, problem), "assets",
                                    "model", "descriptor");
        return nullptr;
    }
    auto reader = std::make_shared<XmlModelDescriptorReader>(std::move(document), std::move(lib), id);
    // Must come before the caller's read(), which creates the storers through the factory set
    // here.
    reader->setStorerUtilities(m_storingFact, m_resourceReader);
    return reader;
}

} // namespace quorvent::iso::model::descriptor
