#pragma once
// Writes test pictures as PNG files in memory through libpng, for the
// decoder tests and the fuzz seeds alike.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>

struct PngLayout {
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // The alpha of the first palette entries; those past its end stay opaque.
    std::vector<png_byte> paletteAlpha;
    // A grey or RGB picture's transparent colour, at the file's depth.
    bool keyed = false;
    png_color_16 key{};
};

// fillRow(y, row) writes row y as the file stores it: the samples of each
// pixel channel by channel at the layout's depth, pixels narrower than a byte
// packed from the most significant bit, 16-bit samples high byte first. The
// row comes zeroed; rows are asked for from the top down, once each. Empty
// when libpng refuses the layout.
template <typename FillRow>
std::vector<std::uint8_t> WritePng(std::uint32_t width, std::uint32_t height, const PngLayout& layout,
                                   FillRow fillRow) {
    std::vector<std::uint8_t> out;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, std::size_t length) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, width, height, layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    if (layout.keyed) {
        png_color_16 key = layout.key;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }

    rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y].assign(png_get_rowbytes(png, info), 0);
        fillRow(y, rows[y].data());
        pointers.push_back(rows[y].data());
    }
    png_write_info(png, info);
    // png_write_image runs the interlace passes itself when there are any.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
