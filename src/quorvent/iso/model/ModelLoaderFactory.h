#pragma once

#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/factory/Fwd.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/model/descriptor/Fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace quorvent::iso::model {

// Starts the loading of declared models: the resource (archive, clip library or bitmap) and, for an
// archive, a descriptor file of its own are loaded, then the parser of the resource kind puts the model
// into the library. Declarations of one archive with one descriptor share one model: the archive is
// loaded once, for the first of them. The archives whose loading overlaps make one load, which shares one
// budget of bytes extracted.
class ModelLoaderFactory {
public:
    ModelLoaderFactory(std::shared_ptr<assets::factory::LoaderFactory> loaderFactory,
                       std::shared_ptr<ModelLibrary> modelLibrary, std::string folder = {});

    // The path joined to the folder; unchanged without a folder.
    [[nodiscard]] std::string withFolder(const std::string& path) const;
    void setReaderProv(std::shared_ptr<descriptor::IReaderFactory> readerProv);
    void setModelLib(std::shared_ptr<ModelLibrary> modelLib);
    void setFolder(std::string folder);
    void setFactory(std::shared_ptr<assets::factory::LoaderFactory> factory);
    // What the archives of one load may hold extracted; assets::ExtractionBudget::loadBytes at first.
    void setExtractionLimit(std::uint64_t bytes);
    [[nodiscard]] const std::shared_ptr<descriptor::IReaderFactory>& getReaderProv() const { return m_readerProv; }
    // False when the declaration shares a model already asked for.
    bool createWithZip(const ModelXmlData& declaration, bool withProgress);
    void createWithSwf(const ModelXmlData& declaration, bool withProgress);
    void createWithImg(const ModelXmlData& declaration, bool withProgress);
    // False, logged, for a model already in the library or a resource kind without parser.
    bool create(const ModelXmlData& declaration, bool withProgress);

private:
    std::shared_ptr<descriptor::IReaderFactory> m_readerProv;
    std::shared_ptr<ModelLibrary> m_modelLib;
    std::string m_folder;
    std::shared_ptr<assets::factory::LoaderFactory> m_factory;
    // The first model id asked for by archive and descriptor path, for the library in use.
    std::map<std::pair<std::string, std::string>, std::string> m_archiveModels;
    std::uint64_t m_extractionLimit;
    // Owned by the parsers of the load under way: it ends with the last of them.
    std::weak_ptr<assets::ExtractionBudget> m_budget;
};

} // namespace quorvent::iso::model
