#pragma once

#include "platform/system/LoadedLibrary.h"

#include <turbojpeg.h>

namespace platform::imaging {

// libturbojpeg's decoding functions, the library loaded on the first JPEG: the sample world's pictures are
// PNGs, so most runs decode none.
class TurboJpegLibrary : public system::LoadedLibrary<TurboJpegLibrary> {
public:
    decltype(&::tjInitDecompress) InitDecompress = nullptr;
    decltype(&::tjDestroy) Destroy = nullptr;
    decltype(&::tjDecompressHeader3) DecompressHeader3 = nullptr;
    decltype(&::tjDecompress2) Decompress2 = nullptr;
    decltype(&::tjGetErrorStr2) GetErrorStr2 = nullptr;
    decltype(&::tjGetErrorCode) GetErrorCode = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libturbojpeg.so.0";

private:
    friend class system::LoadedLibrary<TurboJpegLibrary>;
    TurboJpegLibrary();
};

} // namespace platform::imaging
