/* The test program of scripts/build-deps.sh --check, linked statically
 * against a prefix: it takes a picture through each library and back, decodes
 * small WebP and JPEG XL files of the same picture (check_images.h) with every
 * SIMD path the processor offers, and fails when a codec is missing, a round
 * trip goes wrong or a SIMD path gives other pixels than it should. */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>
#include <lcms2.h>

#include "check_images.h"
#include "check_simd.h"

#if JPEG_LIB_VERSION != 62
#error "libjpeg must expose the v6b API (JPEG_LIB_VERSION 62)"
#endif

#define W 64
#define H 48

#if CHECK_IMAGE_W != W || CHECK_IMAGE_H != H
#error "check_images.h holds pictures of another size: run make-check-images.py"
#endif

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

/* libwebp chooses its SSE2 and SSE4.1 code through this pointer, which its
 * own tools reset to turn the SIMD code off. It is not in the installed
 * headers, so the declaration is repeated from src/dsp/cpu.h. */
typedef enum { kSSE2, kSSE3, kSlowSSSE3, kSSE4_1, kAVX, kAVX2, kNEON, kMIPS32, kMIPSdspR2, kMSA } CPUFeature;
typedef int (*VP8CPUInfo)(CPUFeature feature);
extern VP8CPUInfo VP8GetCPUInfo;

static VP8CPUInfo webp_detected_cpu;

static int webp_sse2_only(CPUFeature feature)
{
    return feature == kSSE2 && webp_detected_cpu(feature);
}

static uint32_t fnv1a(const unsigned char *p, size_t n)
{
    uint32_t h = 0x811C9DC5u;
    while (n--)
        h = (h ^ *p++) * 0x01000193u;
    return h;
}

/* Compares a decoded picture with the gradient, allowing each sample to be
 * off by up to max_error and all of them by mean_error on average, which a
 * lossy codec stays within and a wrong colour space, channel order, row order
 * or broken SIMD routine does not. */
static int near_gradient(const char *what, const unsigned char *rgb, const unsigned char *got,
                         int max_error, double mean_error)
{
    long total = 0;
    int worst = 0;
    for (int i = 0; i < W * H * 3; i++) {
        int d = abs(rgb[i] - got[i]);
        total += d;
        if (d > worst)
            worst = d;
    }
    if (worst > max_error || (double)total / (W * H * 3) > mean_error) {
        fprintf(stderr, "%s: decoded pixels differ from the gradient (max %d, mean %.2f)\n", what,
                worst, (double)total / (W * H * 3));
        return 0;
    }
    return 1;
}

static int check_webp_once(const char *path_name, const unsigned char *rgb, uint32_t *hash)
{
    int w = 0, h = 0;
    uint8_t *out = WebPDecodeRGB(webp_lossy_file, sizeof webp_lossy_file, &w, &h);
    if (!out || w != W || h != H) {
        fprintf(stderr, "webp (%s): decoding failed\n", path_name);
        WebPFree(out);
        return 0;
    }
    *hash = fnv1a(out, W * H * 3);
    int ok = near_gradient("webp", rgb, out, 16, 3.0);
    WebPFree(out);
    return ok;
}

/* Decodes the lossy WebP with libwebp's SIMD code as detected, with SSE2
 * alone and with none; all three must give exactly the pixels that Debian's
 * dwebp gave when the file was made. The demuxer must find the frame and the
 * EXIF chunk. */
static int check_webp(const unsigned char *rgb, char *report, size_t report_size)
{
    static const struct {
        const char *name;
        int mode; /* 0 detected, 1 SSE2 only, 2 plain C */
    } paths[] = { { "detected", 0 }, { "sse2", 1 }, { "c", 2 } };
    WebPData data = { webp_lossy_file, sizeof webp_lossy_file };
    WebPDemuxer *demux;
    WebPChunkIterator chunk;
    WebPIterator frame;
    int ok = 1;

    if (WebPGetDecoderVersion() >> 16 != 1) {
        fprintf(stderr, "webp: unexpected decoder version %x\n", WebPGetDecoderVersion());
        return 0;
    }
    webp_detected_cpu = VP8GetCPUInfo;
    for (size_t i = 0; ok && i < sizeof paths / sizeof paths[0]; i++) {
        uint32_t hash = 0;
        VP8GetCPUInfo = paths[i].mode == 0 ? webp_detected_cpu
                        : paths[i].mode == 1 ? webp_sse2_only
                                             : NULL;
        ok = check_webp_once(paths[i].name, rgb, &hash);
        if (ok && hash != CHECK_WEBP_RGB_FNV1A) {
            fprintf(stderr, "webp (%s): pixels differ from dwebp's (hash %08x, expected %08x)\n",
                    paths[i].name, (unsigned)hash, (unsigned)CHECK_WEBP_RGB_FNV1A);
            ok = 0;
        }
    }
    VP8GetCPUInfo = webp_detected_cpu;
    if (!ok)
        return 0;
    snprintf(report, report_size, "webp %d.%d.%d (%s paths give dwebp's pixels)",
             WebPGetDecoderVersion() >> 16, (WebPGetDecoderVersion() >> 8) & 0xff,
             WebPGetDecoderVersion() & 0xff,
             webp_detected_cpu && webp_detected_cpu(kSSE4_1) ? "SSE4.1, SSE2 and plain C"
             : webp_detected_cpu && webp_detected_cpu(kSSE2) ? "SSE2 and plain C"
                                                            : "plain C");

    demux = WebPDemux(&data);
    if (!demux || WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH) != W ||
        WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT) != H ||
        !(WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG)) {
        fprintf(stderr, "webp: the demuxer does not see the canvas or the EXIF flag\n");
        WebPDemuxDelete(demux);
        return 0;
    }
    if (!WebPDemuxGetChunk(demux, "EXIF", 1, &chunk) || chunk.chunk.size != sizeof webp_exif_payload ||
        memcmp(chunk.chunk.bytes, webp_exif_payload, sizeof webp_exif_payload) != 0) {
        fprintf(stderr, "webp: the EXIF chunk is missing or changed\n");
        WebPDemuxDelete(demux);
        return 0;
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    if (!WebPDemuxGetFrame(demux, 1, &frame) || frame.width != W || frame.height != H ||
        frame.has_alpha) {
        fprintf(stderr, "webp: the demuxer does not give the frame\n");
        WebPDemuxDelete(demux);
        return 0;
    }
    WebPDemuxReleaseIterator(&frame);
    WebPDemuxDelete(demux);
    return 1;
}

/* Decodes a JPEG XL file to 8-bit RGB in the colour space asked for, on two
 * threads of libjxl's own runner, and checks that the decoder reports that
 * space for its output. */
static int decode_jxl(const unsigned char *file, size_t size, const JxlColorEncoding *space,
                      unsigned char *out)
{
    JxlPixelFormat format = { 3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
    JxlDecoder *dec = JxlDecoderCreate(NULL);
    void *runner = JxlThreadParallelRunnerCreate(NULL, 2);
    JxlBasicInfo info;
    JxlColorEncoding got;
    int ok = 0;

    if (!dec || !runner ||
        JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) ||
        JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, runner) ||
        JxlDecoderSetInput(dec, file, size))
        goto done;
    JxlDecoderCloseInput(dec);
    for (;;) {
        JxlDecoderStatus status = JxlDecoderProcessInput(dec);
        size_t need = 0;
        switch (status) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(dec, &info) || info.xsize != W || info.ysize != H)
                goto done;
            break;
        case JXL_DEC_COLOR_ENCODING:
            if (space && JxlDecoderSetPreferredColorProfile(dec, space))
                goto done;
            if (JxlDecoderGetColorAsEncodedProfile(dec, NULL, JXL_COLOR_PROFILE_TARGET_DATA, &got))
                goto done;
            if (space && (got.color_space != space->color_space || got.primaries != space->primaries ||
                          got.white_point != space->white_point ||
                          got.transfer_function != space->transfer_function)) {
                fprintf(stderr, "jxl: the decoder would not give the colour space asked for\n");
                goto done;
            }
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            if (JxlDecoderImageOutBufferSize(dec, &format, &need) || need != W * H * 3 ||
                JxlDecoderSetImageOutBuffer(dec, &format, out, need))
                goto done;
            break;
        case JXL_DEC_FULL_IMAGE:
            break;
        case JXL_DEC_SUCCESS:
            ok = 1;
            goto done;
        default:
            goto done;
        }
    }
done:
    JxlThreadParallelRunnerDestroy(runner);
    JxlDecoderDestroy(dec);
    return ok;
}

static double srgb_to_linear(double v)
{
    return v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4);
}

struct jxl_check {
    const unsigned char *rgb;
    unsigned char first[W * H * 3];
    int decodes;
};

/* One pass over the JPEG XL files with whatever SIMD target highway has
 * chosen: the lossless file must give the gradient exactly; the lossy one,
 * stored in XYB, must give it within a lossy codec's error when sRGB is asked
 * for, and the gradient's linear values when linear sRGB is asked for; and
 * every target must agree with the first one to within rounding. */
static int check_jxl_with_current_target(void *context)
{
    struct jxl_check *c = context;
    static unsigned char out[W * H * 3], linear_rgb[W * H * 3];
    JxlColorEncoding srgb, linear;

    memset(&srgb, 0, sizeof srgb);
    srgb.color_space = JXL_COLOR_SPACE_RGB;
    srgb.white_point = JXL_WHITE_POINT_D65;
    srgb.primaries = JXL_PRIMARIES_SRGB;
    srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    srgb.rendering_intent = JXL_RENDERING_INTENT_RELATIVE;
    linear = srgb;
    linear.transfer_function = JXL_TRANSFER_FUNCTION_LINEAR;
    if (!decode_jxl(jxl_lossless_file, sizeof jxl_lossless_file, NULL, out) ||
        memcmp(out, c->rgb, sizeof out) != 0) {
        fprintf(stderr, "jxl: the lossless file did not decode to the gradient\n");
        return 0;
    }
    if (!decode_jxl(jxl_lossy_file, sizeof jxl_lossy_file, &srgb, out) ||
        !near_gradient("jxl (sRGB)", c->rgb, out, 40, 3.0))
        return 0;
    if (c->decodes++ == 0)
        memcpy(c->first, out, sizeof out);
    else if (!near_gradient("jxl (against the first target)", c->first, out, 3, 0.5))
        return 0;

    for (int i = 0; i < W * H * 3; i++)
        linear_rgb[i] = (unsigned char)lround(255.0 * srgb_to_linear(c->rgb[i] / 255.0));
    if (!decode_jxl(jxl_lossy_file, sizeof jxl_lossy_file, &linear, out) ||
        !near_gradient("jxl (linear sRGB)", linear_rgb, out, 40, 3.0))
        return 0;
    return 1;
}

static int check_jxl(const unsigned char *rgb, char *report, size_t report_size)
{
    static struct jxl_check c;
    char targets[200];
    uint32_t v = JxlDecoderVersion();

    c.rgb = rgb;
    if (!check_simd_each_target(check_jxl_with_current_target, &c, targets, sizeof targets))
        return 0;
    snprintf(report, report_size, "jxl %u.%u.%u (highway targets run: %s)", v / 1000000,
             v / 1000 % 1000, v % 1000, targets);
    return 1;
}

/* JPEG XL hands pictures with an ICC profile of their own over in that
 * profile, so the program converts them to sRGB with lcms2: a linear-light
 * grey of 0.5 must come out as sRGB 188. */
static int check_lcms2(void)
{
    cmsCIExyY d65;
    cmsCIExyYTRIPLE primaries = { { 0.64, 0.33, 1 }, { 0.30, 0.60, 1 }, { 0.15, 0.06, 1 } };
    cmsToneCurve *linear = cmsBuildGamma(NULL, 1.0);
    cmsToneCurve *curves[3] = { linear, linear, linear };
    cmsHPROFILE from, to;
    cmsHTRANSFORM t;
    unsigned char in[3] = { 128, 128, 128 }, out[3] = { 0, 0, 0 };

    cmsWhitePointFromTemp(&d65, 6504);
    from = cmsCreateRGBProfile(&d65, &primaries, curves);
    to = cmsCreate_sRGBProfile();
    t = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    if (t)
        cmsDoTransform(t, in, out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    cmsFreeToneCurve(linear);
    for (int i = 0; i < 3; i++)
        if (abs(out[i] - 188) > 1) {
            fprintf(stderr, "lcms2: linear 0.5 became %d %d %d, not sRGB 188\n", out[0], out[1], out[2]);
            return 0;
        }
    return 1;
}

int main(void)
{
    static unsigned char rgb[W * H * 3];
    struct jpeg_error_mgr err;
    char webp_report[200], jxl_report[300];

    fill(rgb);
    if (jpeg_std_error(&err) != &err || !check_jpeg(rgb))
        return 1;
    if (!check_png(rgb))
        return 1;
    if (!check_tiff(rgb, COMPRESSION_ADOBE_DEFLATE, 0) || !check_tiff(rgb, COMPRESSION_JPEG, 12))
        return 1;
    if (!check_webp(rgb, webp_report, sizeof webp_report))
        return 1;
    if (!check_jxl(rgb, jxl_report, sizeof jxl_report) || !check_lcms2())
        return 1;
    printf("ok: jpeg %d, png %s, zlib %s, lcms2 %d\n%s\n%s\n%s\n", JPEG_LIB_VERSION,
           png_get_libpng_ver(NULL), zlibVersion(), cmsGetEncodedCMMversion(), TIFFGetVersion(),
           webp_report, jxl_report);
    return 0;
}
