#pragma once

#include <gif_lib.h>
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
            rgb.push_back(static_cast<unsigned char>(colour >> 16));
            rgb.push_back(static_cast<unsigned char>(colour >> 8));
            rgb.push_back(static_cast<unsigned char>(colour));
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* file = nullptr;
    unsigned long size = 0;
    const int failed =
        tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &file, &size, TJSAMP_444, quality, 0);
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
    std::vector<std::uint8_t> indices;
    bool interlaced = false;
    std::optional<int> transparentIndex;
    // Its own palette in place of the file's.
    std::vector<std::uint32_t> localPalette;
};

// A GIF89a file; palettes are 0xRRGGBB colours, their size a power of two from 2 to 256.
inline std::vector<std::uint8_t> gifFile(int screenWidth, int screenHeight, const std::vector<std::uint32_t>& palette,
                                         const std::vector<GifFrame>& frames) {
    std::vector<std::uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        target->insert(target->end(), data, data + length);
        return length;
    };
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
    EGifSetGifVersion(gif, true);
    ColorMapObject* screenColours = colourMap(palette);
    bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, screenColours) == GIF_OK;
    for (const GifFrame& frame : frames) {
        if (frame.transparentIndex) {
            const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(*frame.transparentIndex)};
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        ColorMapObject* frameColours = colourMap(frame.localPalette);
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                                    frameColours) == GIF_OK;
        GifFreeMapObject(frameColours);
        std::vector<int> rows;
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass) {
            for (int y = frame.interlaced ? starts[pass] : 0; y < frame.height;
                 y += frame.interlaced ? steps[pass] : 1) {
                rows.push_back(y);
            }
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            ok = ok && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(screenColours);
    if (!ok) {
        throw std::runtime_error("cannot write the test GIF");
    }
    return out;
}

} // namespace testsupport
