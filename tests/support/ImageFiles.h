/*
 * Encodes small images in memory, so that tests need no image files on disk. Each function takes a
 * description of the pixels, runs the format's own library over it and returns the file's bytes.
 * The GIF and PNG writers append to the result through a callback that finds the vector by the
 * user pointer given at opening; the JPEG writer copies a buffer that the library allocated. The
 * JPEG and GIF functions release what the library holds before they throw on a failure.
 */
#pragma once

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testsupport {

// A JPEG file of width x height pixels, each of the straight 0xRRGGBB colour `colourAt(x, y)` gives.
template <class ColourAt>
std::vector<std::uint8_t> jpegFile(int width, int height, ColourAt colourAt, int quality = 95) {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = colourAt(x, y);
            // The casts keep the low eight bits: 0x336699 gives 0x33, 0x66, 0x99, and bits above
            // the lowest 24 are dropped.
            rgb.push_back(static_cast<unsigned char>(colour >> 16));
            rgb.push_back(static_cast<unsigned char>(colour >> 8));
            rgb.push_back(static_cast<unsigned char>(colour));
        }
    }
    tjhandle handle = tjInitCompress();
    // A null buffer of size zero makes the library allocate one, which is why tjFree has to
    // release it.
    unsigned char* file = nullptr;
    unsigned long size = 0;
    // Rows are width * 3 bytes with no padding. 4:4:4 sampling keeps the chroma of each pixel,
    // where a subsampled file would blend the colours of neighbours.
    const int failed =
        tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &file, &size, TJSAMP_444, quality, 0);
    // Copied before the buffer is freed; a failed compression gives an empty range. The throw
    // waits until the handle is gone too.
    std::vector<std::uint8_t> bytes(file, file + (failed ? 0 : size));
    tjFree(file);
    tjDestroy(handle);
    if (failed) {
        throw std::runtime_error("cannot write the test JPEG");
    }
    return bytes;
}

// One image of a GIF file: colour indices, row after row, placed at (left, top) of the logical screen.
struct GifFrame {
    GifFrame(int atLeft, int atTop, int frameWidth, int frameHeight, std::vector<std::uint8_t> colourIndices)
        : left(atLeft), top(atTop), width(frameWidth), height(frameHeight), indices(std::move(colourIndices)) {}

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Needs width * height entries, in order from the top row down even for an interlaced frame:
    // gifFile does the reordering.
    std::vector<std::uint8_t> indices;
    bool interlaced = false;
    // Without a value the frame gets no graphics control extension.
    std::optional<int> transparentIndex;
    // Its own palette in place of the file's.
    std::vector<std::uint32_t> localPalette;
};

// A GIF89a file; palettes are 0xRRGGBB colours, their size a power of two from 2 to 256.
inline std::vector<std::uint8_t> gifFile(int screenWidth, int screenHeight, const std::vector<std::uint32_t>& palette,
                                         const std::vector<GifFrame>& frames) {
    std::vector<std::uint8_t> out;
    // The library compares the returned count with the length it asked for, and takes a difference
    // as a write error.
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        target->insert(target->end(), data, data + length);
        return length;
    };
    // An empty list gives null, which for a frame means no local colour map, so that the screen's
    // palette applies.
    auto colourMap = [](const std::vector<std::uint32_t>& colours) -> ColorMapObject* {
        if (colours.empty()) {
            return nullptr;
        }
        std::vector<GifColorType> entries;
        for (std::uint32_t colour : colours) {
            entries.push_back({static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                               static_cast<GifByteType>(colour)});
        }
        return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    // Has to come before the screen descriptor, since the file's signature is written along with
    // it.
    EGifSetGifVersion(gif, true);
    ColorMapObject* screenColours = colourMap(palette);
    // Once `ok` is false the later writes are skipped, but the loop still runs on and frees each
    // frame's colour map.
    bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, screenColours) == GIF_OK;
    for (const GifFrame& frame : frames) {
        if (frame.transparentIndex) {
            // The first byte sets the transparency flag, the next two are a delay of zero and the
            // last is the index. The extension applies to the image after it, so it goes ahead of
            // the descriptor.
            const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(*frame.transparentIndex)};
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        ColorMapObject* frameColours = colourMap(frame.localPalette);
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                                    frameColours) == GIF_OK;
        // The encoder keeps a copy of the map, so this one can go now; freeing null does nothing.
        GifFreeMapObject(frameColours);
        std::vector<int> rows;
        // Interlaced rows are stored in four passes. For a height of 10 they are 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass) {
            for (int y = frame.interlaced ? starts[pass] : 0; y < frame.height;
                 y += frame.interlaced ? steps[pass] : 1) {
                rows.push_back(y);
            }
        }
        for (int y : rows) {
            // Row 2 of a frame 3 pixels wide is entries 6 to 8. The line is a copy because
            // EGifPutLine takes a pointer to mutable pixels.
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            ok = ok && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    }
    // The close stands before `&& ok` so that it also happens after an earlier failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(screenColours);
    if (!ok) {
        throw std::runtime_error("cannot write the test GIF");
    }
    return out;
}

// A PNG file written by libpng. `samples` are the image's samples row after row, channels in the file's
// order (palette indices for a palette image), each written in `bitDepth` bits; `palette` holds
// 0xAARRGGBB colours for a palette image (alpha below 0xFF goes to its tRNS chunk).
struct PngImage {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    // Holds width * height * channels values. Each must fit in `bitDepth` bits, as the packing
    // does not mask it and a larger one would spill into its neighbour.
    std::vector<std::uint16_t> samples;
    std::vector<std::uint32_t> palette;
    bool interlaced = false;
    // gAMA in libpng's fixed point (100000 is 1.0).
    std::optional<int> gamma;
};

inline std::vector<std::uint8_t> pngFile(const PngImage& image) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, std::size_t length) {
            auto* target = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
            target->insert(target->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (std::uint32_t colour : image.palette) {
        colours.push_back(
            {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8), static_cast<png_byte>(colour)});
        // The top byte is the alpha: 0x80FF0000 becomes the entry (0xFF, 0, 0) with alpha 0x80.
        alphas.push_back(static_cast<png_byte>(colour >> 24));
    }
    if (!colours.empty()) {
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        // One alpha for each palette entry, the opaque ones included. This and the gamma must be
        // set before png_write_info, which writes them out.
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    if (image.gamma) {
        png_set_gAMA_fixed(png, info, *image.gamma);
    }
    png_write_info(png, info);
    // Samples packed big-endian, most significant bits first, each row starting on a byte.
    const std::size_t perRow = image.samples.size() / image.height;
    std::vector<std::vector<png_byte>> rows(image.height);
    for (int y = 0; y < image.height; ++y) {
        std::uint32_t bits = 0;
        int held = 0;
        for (std::size_t i = 0; i < perRow; ++i) {
            bits = (bits << image.bitDepth) | image.samples[y * perRow + i];
            held += image.bitDepth;
            // Takes whole bytes from the top of what is held: a 16-bit sample 0x1234 gives 0x12,
            // then 0x34. Bits already written stay in `bits` and are cut off by the cast or
            // shifted out.
            while (held >= 8) {
                held -= 8;
                rows[y].push_back(static_cast<png_byte>(bits >> held));
            }
        }
        // The rest of the row is padded with zeros on the right: the 2-bit samples 1, 2, 3 hold
        // 011011, written as 0x6C.
        if (held > 0) {
            rows[y].push_back(static_cast<png_byte>(bits << (8 - held)));
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    // Gets all the rows at once because libpng goes over them itself for each pass of an
    // interlaced image.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace testsupport
