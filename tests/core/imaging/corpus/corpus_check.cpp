// Checks the real-encoder corpus that real_encoders.sh makes: each file of
// its table is decoded as a change would decode it and compared pixel for
// pixel with the netpbm picture it was made from. A file that the row
// decoders stream (as a large picture would be, straight to the scaler) must
// give the whole decoder's rows byte for byte.
//
// Usage: corpus_check TABLE
// Each table line: FILE SOURCE WIDTH HEIGHT TOLERANCE LABEL..., separated by
// tabs. TOLERANCE is the largest difference allowed in any channel, "jpeg"
// for a lossy file (a small mean and a bounded largest difference), or
// "fail" for a file a sound reader must refuse, which must then fail to load
// with no image left behind, or "damaged" for a damaged file that may load
// (a reader may recover from the damage) or fail, cleanly either way. Prints
// one line for each file that does not match and a summary; the exit status
// is 1 when any did not.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "StreamedRows.h"
#include "core/catalogue/ImageFormat.h"
#include "core/imaging/Decoders.h"
#include "core/imaging/FileBytes.h"
#include "core/imaging/Image.h"
#include "core/ports/SystemPorts.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    int maxval = 0;
    std::vector<int> bgr;  // three values a pixel, 0..255
};

bool skipSpace(std::FILE* f) {
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '#') {
            while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            std::ungetc(c, f);
            return true;
        }
    }
    return false;
}

bool readInt(std::FILE* f, int& v) { return skipSpace(f) && std::fscanf(f, "%d", &v) == 1; }

// P4, P5 and P6 at any maxval, scaled to eight bits with rounding.
bool readPnm(const std::string& path, Picture& p) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char magic[3] = {};
    bool ok = std::fread(magic, 1, 2, f) == 2 && magic[0] == 'P' && (magic[1] == '4' || magic[1] == '5' || magic[1] == '6');
    const char kind = magic[1];
    ok = ok && readInt(f, p.width) && readInt(f, p.height);
    p.maxval = 1;
    if (ok && kind != '4') ok = readInt(f, p.maxval);
    ok = ok && p.width > 0 && p.height > 0 && p.maxval > 0 && p.maxval < 65536;
    if (ok) std::fgetc(f);  // the single white-space byte before the samples
    if (ok) {
        p.bgr.assign(std::size_t(p.width) * p.height * 3, 0);
        const int channels = kind == '6' ? 3 : 1;
        const int bytes = p.maxval > 255 ? 2 : 1;
        for (int y = 0; ok && y < p.height; ++y) {
            if (kind == '4') {
                std::vector<unsigned char> row((p.width + 7) / 8);
                ok = std::fread(row.data(), 1, row.size(), f) == row.size();
                for (int x = 0; ok && x < p.width; ++x) {
                    int v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
                    for (int k = 0; k < 3; ++k) p.bgr[(std::size_t(y) * p.width + x) * 3 + k] = v;
                }
                continue;
            }
            std::vector<unsigned char> row(std::size_t(p.width) * channels * bytes);
            ok = std::fread(row.data(), 1, row.size(), f) == row.size();
            for (int x = 0; ok && x < p.width; ++x) {
                int s[3];
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* q = &row[(std::size_t(x) * channels + c) * bytes];
                    int v = bytes == 2 ? (q[0] << 8 | q[1]) : q[0];
                    s[c] = (v * 255 + p.maxval / 2) / p.maxval;
                }
                int* d = &p.bgr[(std::size_t(y) * p.width + x) * 3];
                if (channels == 1) {
                    d[0] = d[1] = d[2] = s[0];
                } else {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            }
        }
    }
    std::fclose(f);
    return ok;
}

int formatOf(const std::string& path) {
    const std::string ext = path.substr(path.rfind('.') + 1);
    if (ext == "bmp") return 1;
    if (ext == "jpg") return 2;
    if (ext == "png") return 3;
    if (ext == "ico") return 4;
    if (ext == "tif") return 5;
    if (ext == "tga") return 6;
    if (ext == "pcx") return 7;
    if (ext == "wbmp") return 8;
    if (ext == "webp") return 10;
    if (ext == "avif") return 11;
    if (ext == "jxl") return 12;
    return 0;
}

[[noreturn]] void brokenPromise(const char* what) {
    std::cout << "FAIL a row decoder broke its promise: " << what << "\n";
    std::exit(1);
}

// Empty when the row decoders refuse the file (it is then decoded whole) or
// stream exactly the whole decoder's picture; otherwise what differs.
std::string streamedDifference(const imaging::FileBytes& bytes, int format, const imaging::Image& image) {
    streamed_rows::KeepingReceiver rows(brokenPromise);
    if (!imaging::DecodeRows(bytes.data(), bytes.size(), format, rows)) return "";
    if (rows.done != rows.height) return "streamed without every row";
    const std::string difference = streamed_rows::UprightDifference(rows, image);
    return difference.empty() ? "streamed" : difference;
}

// Paths in the table are the script's; a Windows build sees them on Wine's
// Z: drive.
std::string local(const std::string& path) {
#ifdef _WIN32
    return "Z:" + path;
#else
    return path;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Files are read as a change reads them, through the platform's mapping.
    UsePlatformImaging();
    if (argc != 2) {
        std::cerr << "usage: corpus_check TABLE\n";
        return 2;
    }
    std::ifstream table(local(argv[1]));
    if (!table) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    int checked = 0, failed = 0, streamed = 0, notBuilt = 0;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) f.push_back(field);
        if (f.size() < 6) continue;
        const std::string& file = f[0];
        // A build without a format's library lists none of its files.
        if (GetImageFormat(file.substr(file.rfind('.'))) < 0 && formatOf(file) >= 10) {
            ++notBuilt;
            continue;
        }
        ++checked;
        const std::string& label = f[5];
        auto report = [&](const std::string& what) {
            ++failed;
            std::cout << "FAIL " << label << " (" << file << "): " << what << "\n";
        };

        imaging::FileBytes bytes;
        imaging::Image image;
        const bool loaded = bytes.read(local(file)) && image.Decode(bytes.data(), bytes.size(), formatOf(file));
        if (f[4] == "fail") {
            if (loaded || image.IsValid()) report("loaded, but a sound reader must refuse it");
            continue;
        }
        if (f[4] == "damaged") {
            if (loaded != image.IsValid()) report(loaded ? "loaded an empty image" : "failed but left an image");
            continue;
        }
        if (!loaded) {
            report("did not load");
            continue;
        }
        Picture src;
        if (!readPnm(local(f[1]), src)) {
            report("cannot read the source " + f[1]);
            continue;
        }
        const int w = std::atoi(f[2].c_str()), h = std::atoi(f[3].c_str());
        if (int(image.GetWidth()) != w || int(image.GetHeight()) != h) {
            report("size " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) +
                   ", expected " + std::to_string(w) + "x" + std::to_string(h));
            continue;
        }
        if (src.width != w || src.height != h) {
            report("the source is " + std::to_string(src.width) + "x" + std::to_string(src.height));
            continue;
        }
        const std::string rowsResult = streamedDifference(bytes, formatOf(file), image);
        if (rowsResult == "streamed") {
            ++streamed;
        } else if (!rowsResult.empty()) {
            report(rowsResult);
            continue;
        }
        const bool lossy = f[4] == "jpeg";
        const int tolerance = lossy ? 64 : std::atoi(f[4].c_str());
        int worst = 0, wx = 0, wy = 0;
        double total = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const imaging::RGBQuad c = image.GetPixelColor(x, y);
                const int* s = &src.bgr[(std::size_t(y) * w + x) * 3];
                const int got[3] = {c.blue, c.green, c.red};
                for (int k = 0; k < 3; ++k) {
                    const int d = std::abs(got[k] - s[k]);
                    total += d;
                    if (d > worst) {
                        worst = d;
                        wx = x;
                        wy = y;
                    }
                }
            }
        const double mean = total / (3.0 * w * h);
        if (worst > tolerance || (lossy && mean > 4.0)) {
            std::ostringstream m;
            m << "differs by up to " << worst << " at (" << wx << ", " << wy << "), mean " << mean;
            report(m.str());
        }
    }
    std::cout << checked << " files checked (" << streamed << " of them streamed too), " << failed << " failed";
    if (notBuilt) std::cout << "; " << notBuilt << " of formats this build does not decode left out";
    std::cout << "\n";
    return failed || checked == 0 ? 1 : 0;
}
