/*
 * Starts the loading of text tables: the extension picks the parser, and the loader factory gets
 * that parser together with the path to fetch. The file name plays two parts, alone as the name in
 * the library and behind the folder as the path. The library, folder and factory can be replaced
 * between calls, and each call uses those set at that moment.
 */
#include "quorvent/standard/file/text/TextLoaderFactory.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/parser/TextCsvParser.h"
#include "quorvent/standard/file/text/parser/TextJsonParser.h"
#include "quorvent/tools/file/PathTools.h"

#include <memory>
#include <utility>

namespace quorvent::standard::file::text {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

TextLoaderFactory::TextLoaderFactory(assets::factory::LoaderFactory* factory, TextLibrary* lib, std::string folder)
    : m_lib(lib), m_folder(std::move(folder)), m_factory(factory) {}

void TextLoaderFactory::create(const std::string& fileName, bool useCache) {
    // The library is asked for the bare name, without the folder, since that is the name the
    // parser is given for the table. Without a library the check is passed over.
    if (m_lib != nullptr && m_lib->exists(fileName)) {
        Monitoring::log(
            Criticality::info,
            formatText("Trying to create the text file \"{}\", but it already exists in library.", fileName), "assets",
            "text");
        return;
    }
    const std::string extension = tools::file::PathTools::getExtension(fileName);
    if (extension == "csv") {
        createCsv(fileName, useCache);
    } else if (extension == "json") {
        createJson(fileName, useCache);
    } else {
        Monitoring::log(
            Criticality::error,
            formatText("TextFile of type \"{}\" not supported, skipping loading (file \"{}\").", extension, fileName),
            "assets", "text");
    }
}

// Called directly, this skips both the library check and the extension check of create, so a CSV
// file may have any extension.
void TextLoaderFactory::createCsv(const std::string& fileName, bool useCache) {
    createWith<parser::TextCsvParser>(fileName, useCache);
}

void TextLoaderFactory::createJson(const std::string& fileName, bool useCache) {
    createWith<parser::TextJsonParser>(fileName, useCache);
}

// Defined here and not in the header, so the template can be used in this source file alone;
// createCsv and createJson instantiate it.
template <class ParserT>
void TextLoaderFactory::createWith(const std::string& fileName, bool useCache) {
    if (m_factory == nullptr) {
        Monitoring::log(Criticality::error, formatText("No loader factory to load the text file \"{}\".", fileName),
                        "assets", "text");
        return;
    }
    const std::string path = withFolder(fileName);
    // The parser receives the library pointer now, so a later setTextLib doesn't redirect a load
    // already begun.
    auto parser = std::make_shared<ParserT>(path, fileName, m_factory->assets(), m_lib);
    m_factory->createForSingle(fileName, path, std::move(parser),
                               {.loadWeight = 1.0, .parseWeight = 0.5, .useCache = useCache});
}

// Nothing is put between the two: "res/" and "a.csv" give "res/a.csv", but "res" would give
// "resa.csv".
std::string TextLoaderFactory::withFolder(std::string_view fileName) const {
    return m_folder + std::string(fileName);
}

void TextLoaderFactory::setTextLib(TextLibrary* lib) {
    m_lib = lib;
}

void TextLoaderFactory::setFolder(std::string folder) {
    m_folder = std::move(folder);
}

// The factory may be given after construction; until then a load is logged as an error and
// dropped.
void TextLoaderFactory::setFactory(assets::factory::LoaderFactory* factory) {
    m_factory = factory;
}

} // namespace quorvent::standard::file::text
