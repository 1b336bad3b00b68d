#include "platform/imaging/GifLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::imaging {

GifLibrary::GifLibrary() {
    system::LibraryLoader library(file);
    bool bound = library.bind("DGifOpen", Open);
    bound = library.bind("DGifCloseFile", CloseFile) && bound;
    bound = library.bind("DGifGetRecordType", GetRecordType) && bound;
    bound = library.bind("DGifGetExtension", GetExtension) && bound;
    bound = library.bind("DGifGetExtensionNext", GetExtensionNext) && bound;
    bound = library.bind("DGifGetImageDesc", GetImageDesc) && bound;
    bound = library.bind("DGifGetLine", GetLine) && bound;
    m_loaded = library.bind("GifErrorString", ErrorString) && bound;
    m_error = library.error();
}

} // namespace platform::imaging
