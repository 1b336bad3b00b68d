/*
 * Decodes the first image of an in-memory GIF by pulling records from giflib. The decode loop
 * walks the records in file order; readExtension keeps the transparent index of the latest graphic
 * control block, and the first image record leads to readImage, which draws on a canvas the size
 * of the logical screen. giflib acts as a cursor over the stream, so extension blocks and pixel
 * lines must be consumed in the order they are stored. A failure at any step ends decoding with a
 * null result and a text in error.
 */
#include "platform/imaging/GifCodec.h"

#include "platform/display/BitmapData.h"
#include "platform/imaging/GifLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::imaging {

namespace {

// The read cursor giflib gets as its user data. position stays at or below bytes.size(), which
// keeps the subtraction in readFromMemory from wrapping.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    // A negative length counts as 0, and a request past the end is cut short: with 10 bytes left,
    // asking for 16 copies and returns 10, which tells giflib that the data ended.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), reader->bytes.size() - reader->position);
    std::memcpy(out, reader->bytes.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

// Lets GifPointer close the decoder on every return from decode. CloseFile wants somewhere to put
// an error code, which no longer matters by then.
struct GifCloser {
    const GifLibrary* library;
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        library->CloseFile(gif, &ignored);
    }
};
using GifPointer = std::unique_ptr<GifFileType, GifCloser>;

// ErrorString gives null for a code it does not know, and a std::string must not be built from
// null.
std::string reason(const GifLibrary& giflib, const GifFileType* gif) {
    const char* text = giflib.ErrorString(gif->Error);
    return text ? text : "unreadable GIF";
}

// The transparent colour index of a graphic control block, or none; other extension blocks are skipped.
bool readExtension(const GifLibrary& giflib, GifFileType* gif, std::optional<int>& transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (giflib.GetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    // block[0] is the length of the data after it, so the flags are in block[1] and the colour
    // index in block[4]; a length below 4 would not reach the index. A control block without the
    // transparency flag clears an index left by an earlier one.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        transparentIndex = (block[1] & 0x01) != 0 ? std::optional<int>(block[4]) : std::nullopt;
    }
    // The remaining sub-blocks have to be drained before the next record can be read; giflib sets
    // block to null at the end of the chain.
    while (block != nullptr) {
        if (giflib.GetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// Rows in the order the file stores them: four passes when interlaced.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr std::array<int, 4> start{0, 4, 2, 1};
    constexpr std::array<int, 4> step{8, 8, 4, 2};
    // For a height of 10 the passes give rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9.
    for (std::size_t pass = 0; pass < start.size(); ++pass) {
        for (int y = start[pass]; y < height; y += step[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

bool readImage(const GifLibrary& giflib, GifFileType* gif, std::optional<int> transparentIndex,
               display::BitmapData& canvas, std::string& error) {
    const GifImageDesc& image = gif->Image;
    // The image's own colour table takes precedence over the one shared by the whole file.
    const ColorMapObject* colours = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        error = "GIF image without colours";
        return false;
    }
    // Checked before the line buffer and the row list are sized from these values.
    if (image.Width <= 0 || image.Height <= 0 || image.Width > display::BitmapData::maxSide ||
        image.Height > display::BitmapData::maxSide) {
        error = "GIF image of unusable size";
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    const std::span<std::uint32_t> pixels = canvas.pixels();
    for (int y : rowOrder(image.Height, image.Interlace)) {
        if (giflib.GetLine(gif, line.data(), image.Width) == GIF_ERROR) {
            error = reason(giflib, gif);
            return false;
        }
        const int canvasY = image.Top + y;
        // The row was still read, to keep the stream in step. Stopping here would lose rows of an
        // interlaced image, where a row below the canvas can be followed by one on it.
        if (canvasY >= canvas.height()) {
            continue;
        }
        for (int x = 0; x < image.Width && image.Left + x < canvas.width(); ++x) {
            const int index = line[static_cast<std::size_t>(x)];
            // A skipped pixel keeps the canvas's transparent value. An unset transparentIndex
            // equals no index, and an index past the end of the colour table has no colour to look
            // up.
            if (index == transparentIndex || index >= colours->ColorCount) {
                continue;
            }
            const GifColorType& colour = colours->Colors[index];
            pixels[static_cast<std::size_t>(canvasY) * static_cast<std::size_t>(canvas.width()) +
                   static_cast<std::size_t>(image.Left + x)] =
                0xFF000000u | std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<display::BitmapData> GifCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    const GifLibrary* giflib = GifLibrary::get();
    if (giflib == nullptr) {
        error = "no GIF decoder: " + GifLibrary::error();
        return nullptr;
    }
    // Declared before the decoder so that it is destroyed after it: giflib holds a pointer to it.
    Reader reader{bytes};
    int openError = 0;
    GifPointer gif(giflib->Open(&reader, readFromMemory, &openError), GifCloser{giflib});
    if (!gif) {
        const char* text = giflib->ErrorString(openError);
        error = text ? text : "not a GIF";
        return nullptr;
    }
    std::optional<int> transparentIndex;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (giflib->GetRecordType(gif.get(), &record) == GIF_ERROR) {
            error = reason(*giflib, gif.get());
            return nullptr;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            error = "GIF without an image";
            return nullptr;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(*giflib, gif.get(), transparentIndex)) {
                error = reason(*giflib, gif.get());
                return nullptr;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            continue;
        }
        // Fills gif->Image, which readImage works from, and leaves the stream at the first line of
        // pixels.
        if (giflib->GetImageDesc(gif.get()) == GIF_ERROR) {
            error = reason(*giflib, gif.get());
            return nullptr;
        }
        auto canvas = display::BitmapData::create(gif->SWidth, gif->SHeight, true, 0u);
        if (!canvas) {
            error = "GIF screen of unusable size";
            return nullptr;
        }
        if (!readImage(*giflib, gif.get(), transparentIndex, *canvas, error)) {
            return nullptr;
        }
        return canvas;
    }
}

} // namespace platform::imaging
