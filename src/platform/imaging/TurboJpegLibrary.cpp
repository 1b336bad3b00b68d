/*
 * Loads libturbojpeg at run time and points the members at its functions, which JpegCodec calls.
 */
#include "platform/imaging/TurboJpegLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::imaging {

TurboJpegLibrary::TurboJpegLibrary() {
    system::LibraryLoader library(file);
    library.bind("tjInitDecompress", InitDecompress);
    library.bind("tjDestroy", Destroy);
    library.bind("tjDecompressHeader3", DecompressHeader3);
    library.bind("tjDecompress2", Decompress2);
    library.bind("tjGetErrorStr2", GetErrorStr2);
    library.bind("tjGetErrorCode", GetErrorCode);
    // Copied out because the loader is a local and ends here.
    m_error = library.error();
}

} // namespace platform::imaging
