#pragma once

#include "quorvent/assets/factory/Fwd.h"
#include "quorvent/standard/file/text/Fwd.h"

#include <string>
#include <string_view>

namespace quorvent::standard::file::text {

// Loads text tables by file name, as CSV or JSON after the extension: the file is fetched from the folder
// through the loader factory and parsed over the next frames into the library, under the name as asked.
//     texts.create("dialogs.csv");   // downloads "res/dialogs.csv", then library entry "dialogs.csv"
class TextLoaderFactory {
public:
    // The factory and the library are kept by the caller and must outlive this object.
    explicit TextLoaderFactory(assets::factory::LoaderFactory* factory = nullptr, TextLibrary* lib = nullptr,
                               std::string folder = {});

    // A table already in the library, and an extension other than csv or json, are logged and load nothing.
    void create(const std::string& fileName, bool useCache = true);
    void createCsv(const std::string& fileName, bool useCache = true);
    void createJson(const std::string& fileName, bool useCache = true);
    // The folder followed by the name.
    std::string withFolder(std::string_view fileName) const;

    void setTextLib(TextLibrary* lib);
    void setFolder(std::string folder);
    void setFactory(assets::factory::LoaderFactory* factory);

private:
    template <class ParserT>
    void createWith(const std::string& fileName, bool useCache);

    TextLibrary* m_lib;
    std::string m_folder;
    assets::factory::LoaderFactory* m_factory;
};

} // namespace quorvent::standard::file::text
