#pragma once
// Writes test pictures as PNG files in memory through libpng, for the
// decoder tests and the fuzz seeds alike.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // Writes one chunk of each kind that tells about the picture without
    // changing its pixels, ahead of the pixel data: texts plain, compressed
    // and international, a suggested palette, EXIF, gamma, pixel size, time,
    // background and a private chunk of no registered kind.
    bool descriptiveChunks = false;
};

namespace png_writer_detail {

inline void addDescriptiveChunks(png_structp png, png_infop info) {
    static char title[] = "Title", plain[] = "a test picture", comment[] = "Comment",
                squeezed[] = "written with every descriptive chunk", author[] = "Author", name[] = "Testing",
                lang[] = "en", translated[] = "Author";
    png_text texts[3] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = title;
    texts[0].text = plain;
    texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
    texts[1].key = comment;
    texts[1].text = squeezed;
    texts[2].compression = PNG_ITXT_COMPRESSION_NONE;
    texts[2].key = author;
    texts[2].text = name;
    texts[2].lang = lang;
    texts[2].lang_key = translated;
    png_set_text(png, info, texts, 3);

    static char paletteName[] = "suggested";
    png_sPLT_entry entries[2] = {{255, 0, 0, 255, 1}, {0, 0, 255, 255, 1}};
    png_sPLT_t suggested{};
    suggested.name = paletteName;
    suggested.depth = 8;
    suggested.entries = entries;
    suggested.nentries = 2;
    png_set_sPLT(png, info, &suggested, 1);

    // A TIFF header with one entry: orientation 1.
    static png_byte exif[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    png_set_eXIf_1(png, info, sizeof exif, exif);
    png_set_gAMA_fixed(png, info, 45455);
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_time when{};
    when.year = 2026;
    when.month = 12;
    when.day = 19;
    png_set_tIME(png, info, &when);
    png_color_16 background{};
    png_set_bKGD(png, info, &background);

    static png_byte data[] = {1, 2, 3, 4};
    png_unknown_chunk privateChunk{};
    std::memcpy(privateChunk.name, "prVt", 5);
    privateChunk.data = data;
    privateChunk.size = sizeof data;
    privateChunk.location = PNG_HAVE_IHDR;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, reinterpret_cast<png_const_bytep>("prVt"), 1);
    png_set_unknown_chunks(png, info, &privateChunk, 1);
}

}  // namespace png_writer_detail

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
    if (layout.descriptiveChunks) png_writer_detail::addDescriptiveChunks(png, info);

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
