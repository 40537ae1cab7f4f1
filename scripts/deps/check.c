/* The test program of scripts/build-deps.sh --check, linked statically
 * against a prefix: it takes a picture through each library and back, and
 * fails when a codec is missing or a round trip goes wrong. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#if JPEG_LIB_VERSION != 62
#error "libjpeg must expose the v6b API (JPEG_LIB_VERSION 62)"
#endif

#define W 64
#define H 48

static void fill(unsigned char *rgb)
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            unsigned char *p = rgb + (y * W + x) * 3;
            p[0] = (unsigned char)(x * 4);
            p[1] = (unsigned char)(y * 5);
            p[2] = 128;
        }
}

/* The image is a smooth gradient, so a lossy round trip must stay close. */
static int close_enough(const unsigned char *a, const unsigned char *b, int tolerance)
{
    for (int i = 0; i < W * H * 3; i++)
        if (abs(a[i] - b[i]) > tolerance)
            return 0;
    return 1;
}

static int check_jpeg(const unsigned char *rgb)
{
    struct jpeg_compress_struct c;
    struct jpeg_decompress_struct d;
    struct jpeg_error_mgr cerr, derr;
    unsigned char *buf = NULL, out[W * H * 3];
    unsigned long size = 0;

    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < H) {
        JSAMPROW row = (JSAMPROW)(rgb + c.next_scanline * W * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, buf, size);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    if (d.output_width != W || d.output_height != H || d.output_components != 3) {
        fprintf(stderr, "jpeg: decoded %ux%ux%d\n", d.output_width, d.output_height, d.output_components);
        return 0;
    }
    while (d.output_scanline < H) {
        JSAMPROW row = out + d.output_scanline * W * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    free(buf);
    if (!close_enough(rgb, out, 12)) {
        fprintf(stderr, "jpeg: round trip differs too much\n");
        return 0;
    }
    return 1;
}

static int check_png(const unsigned char *rgb)
{
    png_image img;
    png_alloc_size_t size = 0;
    unsigned char out[W * H * 3];
    void *buf;

    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = W;
    img.height = H;
    img.format = PNG_FORMAT_RGB;
    if (!png_image_write_get_memory_size(img, size, 0, rgb, 0, NULL)) {
        fprintf(stderr, "png: sizing failed: %s\n", img.message);
        return 0;
    }
    buf = malloc(size);
    if (!png_image_write_to_memory(&img, buf, &size, 0, rgb, 0, NULL)) {
        fprintf(stderr, "png: write failed: %s\n", img.message);
        return 0;
    }
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, buf, size)) {
        fprintf(stderr, "png: read failed: %s\n", img.message);
        return 0;
    }
    img.format = PNG_FORMAT_RGB;
    if (img.width != W || img.height != H || !png_image_finish_read(&img, NULL, out, 0, NULL)) {
        fprintf(stderr, "png: decode failed: %s\n", img.message);
        return 0;
    }
    free(buf);
    if (memcmp(rgb, out, sizeof out) != 0) {
        fprintf(stderr, "png: lossless round trip changed pixels\n");
        return 0;
    }
    return 1;
}

static int check_tiff(const unsigned char *rgb, uint16_t compression, int tolerance)
{
    const char *path = "check.tif";
    unsigned char out[W * H * 3];
    TIFF *t;

    if (!TIFFIsCODECConfigured(compression)) {
        fprintf(stderr, "tiff: compression %u is not configured\n", compression);
        return 0;
    }
    t = TIFFOpen(path, "w");
    if (!t)
        return 0;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 95);
    for (int y = 0; y < H; y++)
        if (TIFFWriteScanline(t, (void *)(rgb + y * W * 3), y, 0) < 0) {
            TIFFClose(t);
            return 0;
        }
    TIFFClose(t);

    t = TIFFOpen(path, "r");
    if (!t)
        return 0;
    for (int y = 0; y < H; y++)
        if (TIFFReadScanline(t, out + y * W * 3, y, 0) < 0) {
            TIFFClose(t);
            return 0;
        }
    TIFFClose(t);
    remove(path);
    if (!close_enough(rgb, out, tolerance)) {
        fprintf(stderr, "tiff: round trip with compression %u differs\n", compression);
        return 0;
    }
    return 1;
}

int main(void)
{
    static unsigned char rgb[W * H * 3];
    struct jpeg_error_mgr err;

    fill(rgb);
    if (jpeg_std_error(&err) != &err || !check_jpeg(rgb))
        return 1;
    if (!check_png(rgb))
        return 1;
    if (!check_tiff(rgb, COMPRESSION_ADOBE_DEFLATE, 0) || !check_tiff(rgb, COMPRESSION_JPEG, 12))
        return 1;
    printf("ok: jpeg %d, png %s, zlib %s\n%s\n", JPEG_LIB_VERSION,
           png_get_libpng_ver(NULL), zlibVersion(), TIFFGetVersion());
    return 0;
}
