#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/Orientation.h"

// JPEG through libjpeg's v6b interface.
//
// Colour pictures become 24 bits, decoded by the library straight into the
// image's rows in blue, green, red order; greyscale pictures become 8 bits with
// a grey palette; CMYK and YCCK pictures are converted to 24 bits here.
// The rows come as stored; the EXIF orientation goes with them.
//
// The output must be the same bytes on every build, native or Windows, 32 or
// 64 bits. The library's defaults give that: the integer inverse DCT and its
// default upsampling are exact, and its SIMD paths match its C code bit for
// bit. Nothing here changes the DCT method or the upsampling for that reason.
//
// What counts as a failed load:
// - Every error the library reports. Its error handler jumps back here
//   instead of ending the program, and the image is then dropped.
// - Running out of data while pixels are still wanted. The library would
//   carry on and paint the rest of the picture grey, which as a wallpaper
//   looks broken; a file that was cut short (a copy or download that did not
//   finish) is better skipped. A file that holds every pixel but lacks only
//   its end marker still loads, since nothing is missing from the picture.
// - More scans than any real progressive file has: such a file is built to
//   make decoding take hours, one pass over the whole picture per scan.
// Other corrupt-data warnings, such as stray bytes between markers or a bad
// restart marker, are let through as the library lets them through: it
// recovers from them, and old cameras wrote many files that raise them.
//
// The library reports errors by calling back into our handler, which
// longjmps to the setjmp in readJpeg. Only plain C data lives in the frames
// the jump leaves: anything with a destructor is owned by DecodeJpeg, which
// the jump never crosses.

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's colour space extensions (JCS_EXT_BGR) are needed"
#endif
#if JPEG_LIB_VERSION < 80 && !defined(MEM_SRCDST_SUPPORTED)
#error "jpeg_mem_src is needed"
#endif

namespace imaging {
namespace {

// Typical progressive files have about ten scans; a few hand-tuned ones have
// a few dozen.
constexpr int kMaxScans = 256;
// How far the decoder reads on before it reports the data behind it passed.
constexpr std::size_t kPassedStep = 1u << 20;

struct ErrorState {
    jpeg_error_mgr manager;  // first, so the library's pointer to it is ours too
    std::jmp_buf jump;
    bool ranOut;
};

ErrorState& stateOf(j_common_ptr cinfo) { return *reinterpret_cast<ErrorState*>(cinfo->err); }

[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(stateOf(cinfo).jump, 1); }

// Level -1 is a warning; higher levels are trace messages, which we never
// want either. Nothing is ever printed.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    ErrorState& state = stateOf(cinfo);
    // The memory source warns when the data ends and feeds the decoder an end
    // marker. That alone is harmless: the entropy decoder reads a few bytes
    // ahead of what it needs. Only when the decoder then wanted bits that
    // were not there does it warn that a data segment ended early.
    if (state.manager.msg_code == JWRN_JPEG_EOF) {
        state.ranOut = true;
    } else if (state.manager.msg_code == JWRN_HIT_MARKER && state.ranOut) {
        std::longjmp(state.jump, 1);
    }
}

void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        std::longjmp(stateOf(cinfo).jump, 1);
}

std::uint8_t scale(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// The library hands CMYK over as it is stored. Files with Adobe's marker, the
// writers that produce nearly all CMYK JPEGs, store the inks inverted (255 is
// no ink); without the marker, 255 is full ink.
void cmykToBgr(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = scale(y, k);
        out[1] = scale(m, k);
        out[2] = scale(c, k);
    }
}

// Holds nothing with a destructor: errors leave it by longjmp.
bool readJpeg(jpeg_decompress_struct& cinfo, ErrorState& err, jpeg_progress_mgr& progress,
              const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    if (setjmp(err.jump)) return false;

    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    // A multi-scan file is buffered whole as coefficients, two bytes a
    // sample: up to eight bytes a pixel for four components against the
    // three the decoded image takes. Past three times an image's limit the
    // library reports an error instead of allocating.
    const std::size_t limit = Image::maxPixelBytes(), largest = static_cast<std::size_t>(LONG_MAX);
    cinfo.mem->max_memory_to_use = static_cast<long>(limit > largest / 3 ? largest : 3 * limit);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;

    bool cmyk = false;
    int bpp = 24;
    switch (cinfo.out_color_space) {
    case JCS_GRAYSCALE:
        bpp = 8;
        break;
    case JCS_RGB:
        cinfo.out_color_space = JCS_EXT_BGR;
        break;
    case JCS_CMYK:
        cmyk = true;
        break;
    default:
        return false;
    }
    // The size is checked here, before the library sets up its buffers for
    // the picture. Create refuses what an image may not hold.
    if (!receiver.start(cinfo.image_width, cinfo.image_height, bpp)) return false;

    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height) return false;

    const int batch = std::min(std::max(cinfo.rec_outbuf_height, 1), 16);
    JSAMPARRAY cmykRows = nullptr;
    if (cmyk) {
        // In the library's own pool, so it goes when the decompressor does.
        cmykRows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * 4, static_cast<JDIMENSION>(batch));
    }
    JSAMPROW rows[16];
    std::size_t passedTo = 0;  // the data up to here has been reported as passed
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(static_cast<JDIMENSION>(batch), cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = cmyk ? cmykRows[i] : receiver.row(first + i);
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, count);
        if (got == 0) return false;
        if (cmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                cmykToBgr(cmykRows[i], receiver.row(first + i), cinfo.output_width, cinfo.saw_Adobe_marker != FALSE);
        receiver.rowsDone(first + got);
        const std::size_t at = static_cast<std::size_t>(cinfo.src->next_input_byte - data);
        if (at >= passedTo + kPassedStep) {
            receiver.passed(passedTo, at);
            passedTo = at;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool looksLikeJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

class Decompressor {
public:
    Decompressor() {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&err, 0, sizeof err);
        std::memset(&progress, 0, sizeof progress);
        cinfo.err = jpeg_std_error(&err.manager);
        err.manager.error_exit = onError;
        err.manager.emit_message = onMessage;
    }
    // Safe in every state readJpeg can stop in, including before
    // jpeg_create_decompress ran: the zeroed struct has no memory manager.
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct cinfo;
    ErrorState err;
    jpeg_progress_mgr progress;
};

}  // namespace

bool DecodeJpegRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    // The memory source takes an unsigned long, 32 bits on Windows.
    if (!looksLikeJpeg(data, size) || size > ULONG_MAX) return false;
    receiver.orientation(JpegOrientation(data, size));
    Decompressor d;
    return readJpeg(d.cinfo, d.err, d.progress, data, size, receiver);
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image& image) {
    ImageRowReceiver receiver(image);
    return KeptIfDecoded(DecodeJpegRows(data, size, receiver), image);
}

}  // namespace imaging
