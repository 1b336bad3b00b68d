#include "platform/imaging/TurboJpegLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::imaging {

TurboJpegLibrary::TurboJpegLibrary() {
    system::LibraryLoader library(file);
    bool bound = library.bind("tjInitDecompress", InitDecompress);
    bound = library.bind("tjDestroy", Destroy) && bound;
    bound = library.bind("tjDecompressHeader3", DecompressHeader3) && bound;
    bound = library.bind("tjDecompress2", Decompress2) && bound;
    bound = library.bind("tjGetErrorStr2", GetErrorStr2) && bound;
    m_loaded = library.bind("tjGetErrorCode", GetErrorCode) && bound;
    m_error = library.error();
}

} // namespace platform::imaging
