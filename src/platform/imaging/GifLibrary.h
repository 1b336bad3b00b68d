#pragma once

#include "platform/system/LoadedLibrary.h"

#include <gif_lib.h>

namespace platform::imaging {

// giflib's decoding functions, the library loaded on the first GIF: the sample world's pictures are PNGs, so
// most runs decode none.
class GifLibrary : public system::LoadedLibrary<GifLibrary> {
public:
    decltype(&::DGifOpen) Open = nullptr;
    decltype(&::DGifCloseFile) CloseFile = nullptr;
    decltype(&::DGifGetRecordType) GetRecordType = nullptr;
    decltype(&::DGifGetExtension) GetExtension = nullptr;
    decltype(&::DGifGetExtensionNext) GetExtensionNext = nullptr;
    decltype(&::DGifGetImageDesc) GetImageDesc = nullptr;
    decltype(&::DGifGetLine) GetLine = nullptr;
    decltype(&::GifErrorString) ErrorString = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libgif.so.7";

private:
    friend class system::LoadedLibrary<GifLibrary>;
    GifLibrary();
};

} // namespace platform::imaging
