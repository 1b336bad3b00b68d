/*
 * Holds what the model parsers share and registers a one-image model in the library, header data
 * first and then the frame under the same id.
 */
#include "quorvent/iso/model/parser/ModelParser.h"

#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelType.h"

#include <utility>

namespace quorvent::iso::model::parser {

ModelParser::ModelParser(std::string id, assets::Assets* assets, std::shared_ptr<ModelLibrary> lib)
    : m_modelLib(std::move(lib)), m_id(std::move(id)), m_assets(assets) {}

// Never sets m_done, so a parser that keeps this step does not finish.
void ModelParser::parse(double) {}

void ModelParser::registerSingleFrame(std::shared_ptr<Frame> frame) {
    m_modelLib->setModelData(m_id, std::make_shared<ModelData>(m_id, ModelType::fix, 15));
    m_modelLib->setFixModel(m_id, std::move(frame));
}

} // namespace quorvent::iso::model::parser
