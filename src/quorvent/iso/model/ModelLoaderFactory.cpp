/*
 * Turns a declaration into a load request. create picks the method for the kind of resource; that
 * method builds a parser bound to the library and hands it, with the full paths and the progress
 * weights, to the loader factory. Archives take two more steps: a repeated archive becomes a link
 * in the library instead of a second load, and a new one joins the extraction budget of the load
 * under way. Setters count for later calls, since parsers receive the library, paths and reader
 * factory when they are made.
 */
#include "quorvent/iso/model/ModelLoaderFactory.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/assets/ExtensionTools.h"
#include "quorvent/assets/ExtractionBudget.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/parser/ImgModelParser.h"
#include "quorvent/iso/model/parser/SwfModelParser.h"
#include "quorvent/iso/model/parser/ZipModelParser.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/PathTools.h"

#include <utility>

namespace quorvent::iso::model {

using assets::AssetsType;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

ModelLoaderFactory::ModelLoaderFactory(std::shared_ptr<assets::factory::LoaderFactory> loaderFactory,
                                       std::shared_ptr<ModelLibrary> modelLibrary, std::string folder)
    : m_modelLib(std::move(modelLibrary)),
      m_folder(std::move(folder)),
      m_factory(std::move(loaderFactory)),
      m_extractionLimit(assets::ExtractionBudget::loadBytes) {}

std::string ModelLoaderFactory::withFolder(const std::string& path) const {
    return tools::file::PathTools::normalize(m_folder, path);
}

void ModelLoaderFactory::setReaderProv(std::shared_ptr<descriptor::IReaderFactory> readerProv) {
    m_readerProv = std::move(readerProv);
}

void ModelLoaderFactory::setModelLib(std::shared_ptr<ModelLibrary> modelLib) {
    m_modelLib = std::move(modelLib);
    // The recorded ids belong to models of the former library. If they stayed, a repeated archive
    // would be linked to a model that the new library was never asked to load.
    m_archiveModels.clear();
}

void ModelLoaderFactory::setFolder(std::string folder) {
    // Paths are joined at each call, so earlier requests keep theirs. The archive records hold
    // joined paths too, which makes the same relative path under another folder a different
    // archive.
    m_folder = std::move(folder);
}

void ModelLoaderFactory::setFactory(std::shared_ptr<assets::factory::LoaderFactory> factory) {
    m_factory = std::move(factory);
}

void ModelLoaderFactory::setExtractionLimit(std::uint64_t bytes) {
    // Read only when a new budget is made: a load under way keeps the limit it began with.
    m_extractionLimit = bytes;
}

bool ModelLoaderFactory::create(const ModelXmlData& declaration, bool withProgress) {
    // The lookup follows links, so an id that shares a loaded model counts as existing. A model
    // still loading has no header yet and passes this check.
    if (m_modelLib->getModelData(declaration.id) != nullptr) {
        Monitoring::log(
            Criticality::info,
            formatText("Trying to create the model \"{}\", but it already exists in library.", declaration.id),
            "assets", "", "");
        return false;
    }
    // The kind is judged by the resource, while the file to load is taken from fullPath.
    const AssetsType type = assets::ExtensionTools::self().getFileType(declaration.resource);
    if (type == AssetsType::zip) {
        // Returned directly because an archive can answer false when it is shared; the other two
        // kinds start a load whenever they are reached.
        return createWithZip(declaration, withProgress);
    }
    if (type == AssetsType::swf) {
        createWithSwf(declaration, withProgress);
    } else if (type == AssetsType::bitmapData) {
        createWithImg(declaration, withProgress);
    } else {
        Monitoring::log(
            Criticality::error,
            formatText("Resource of type \"{}\" not supported, skipping model (id \"{}\") loading and creation.",
                       type.name(), declaration.id),
            "assets", "", "");
        return false;
    }
    return true;
}

bool ModelLoaderFactory::createWithZip(const ModelXmlData& declaration, bool withProgress) {
    const std::string path = withFolder(declaration.fullPath);
    const std::string descriptorPath = declaration.xml.empty() ? std::string() : withFolder(declaration.xml);
    // Records this id as the owner of the pair of paths, or finds the earlier owner. If "a" and
    // "b" both name one archive without a descriptor, "a" is recorded and loaded, then "b" finds
    // "a", is linked to it and starts no load. The same archive with another descriptor is another
    // key and is loaded separately.
    const auto [first, isFirst] = m_archiveModels.try_emplace({path, descriptorPath}, declaration.id);
    // The owner itself may be asked for again while it has no header, and is then loaded again.
    // Linking it to itself would lead nowhere. The owner is the id given to the parser, so the
    // links made here need just one step.
    if (!isFirst && first->second != declaration.id) {
        m_modelLib->shareModel(declaration.id, first->second);
        return false;
    }
    auto parser =
        std::make_shared<parser::ZipModelParser>(declaration.id, m_factory->assets(), m_modelLib, path, m_readerProv);
    // Gives the running budget while some parser still holds it, otherwise null. An archive
    // started while another is loading draws on the same bytes; one started after the last parser
    // is gone gets a fresh budget with the current limit.
    auto budget = m_budget.lock();
    if (budget == nullptr) {
        budget = std::make_shared<assets::ExtractionBudget>(m_extractionLimit);
        m_budget = budget;
    }
    // The parser takes the only strong reference kept from here. If the factory held one as well,
    // the budget would never end and separate loads would add up against one limit.
    parser->setBudget(std::move(budget));
    if (declaration.xml.empty()) {
        // The descriptor is set up before the parser is moved into the request, since the pointer
        // is empty afterwards.
        parser->setupDescriptor(true, std::nullopt);
        m_factory->createForSingle(declaration.id, path, std::move(parser),
                                   {.loadWeight = 5, .parseWeight = 10, .progress = withProgress});
        return true;
    }
    parser->setupDescriptor(false, descriptorPath);
    // Two files load under one model id, and the parser is told the same descriptor path that is
    // requested here.
    m_factory->createForMultiple(declaration.id, {path, descriptorPath}, std::move(parser),
                                 {.loadWeight = 5, .parseWeight = 10, .progress = withProgress});
    return true;
}

void ModelLoaderFactory::createWithSwf(const ModelXmlData& declaration, bool withProgress) {
    const std::string path = withFolder(declaration.fullPath);
    // This parser is the only one that also receives the declaration's name, besides its id.
    auto parser = std::make_shared<parser::SwfModelParser>(path, declaration.name, declaration.id, m_factory->assets(),
                                                           m_modelLib);
    m_factory->createForSingle(declaration.id, path, std::move(parser),
                               {.loadWeight = 5, .parseWeight = 1, .progress = withProgress});
}

void ModelLoaderFactory::createWithImg(const ModelXmlData& declaration, bool withProgress) {
    const std::string path = withFolder(declaration.fullPath);
    // Bitmaps, like clip libraries, are not shared by path: two ids with the same file each get
    // their own parser and request.
    auto parser = std::make_shared<parser::ImgModelParser>(path, declaration.id, m_factory->assets(), m_modelLib);
    m_factory->createForSingle(declaration.id, path, std::move(parser),
                               {.loadWeight = 1, .parseWeight = 0.1, .progress = withProgress});
}

} // namespace quorvent::iso::model
