/*
 * Loads giflib at run time and points the members at its functions, through which GifCodec makes
 * its calls.
 */
#include "platform/imaging/GifLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::imaging {

GifLibrary::GifLibrary() {
    system::LibraryLoader library(file);
    library.bind("DGifOpen", Open);
    library.bind("DGifCloseFile", CloseFile);
    library.bind("DGifGetRecordType", GetRecordType);
    library.bind("DGifGetExtension", GetExtension);
    library.bind("DGifGetExtensionNext", GetExtensionNext);
    library.bind("DGifGetImageDesc", GetImageDesc);
    library.bind("DGifGetLine", GetLine);
    library.bind("GifErrorString", ErrorString);
    // Copied out because the loader is a local and ends with this constructor.
    m_error = library.error();
}

} // namespace platform::imaging
