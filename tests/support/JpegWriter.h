#pragma once
// Writes test pictures as JPEG files in memory through libjpeg, for the
// decoder tests and the fuzz seeds alike.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

struct JpegLayout {
    bool progressive = false;
    int restartRows = 0;
    // No chroma subsampling: every component at the luminance's resolution.
    bool fullChroma = false;
    int quality = 90;
    // A scan script of the test's own, used instead of the default one.
    const jpeg_scan_info* scans = nullptr;
    int scanCount = 0;
};

// fillRow(y, row) writes the width * components samples of row y; rows are
// asked for from the top down, once each.
template <typename FillRow>
std::vector<std::uint8_t> WriteJpeg(JDIMENSION width, JDIMENSION height, int components, J_COLOR_SPACE space,
                                    const JpegLayout& layout, FillRow fillRow) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, layout.quality, TRUE);
    if (layout.progressive) jpeg_simple_progression(&c);
    if (layout.scans) {
        c.scan_info = layout.scans;
        c.num_scans = layout.scanCount;
    }
    c.restart_in_rows = layout.restartRows;
    if (layout.fullChroma && components > 1) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * components);
    while (c.next_scanline < c.image_height) {
        fillRow(c.next_scanline, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
