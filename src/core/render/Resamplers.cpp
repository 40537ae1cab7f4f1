#include "core/render/Resamplers.h"

#include <cmath>
#include <vector>

using imaging::Image;

namespace {

// The image as 24 bits a pixel: palette images are resolved into a copy, so
// that the routines below can read rows directly and see exactly the colours
// GetPixelColor gives.
const Image& as24(const Image& image, Image& holder) {
    // The result may refer to image itself or to holder, so both must outlive its use.
    if (image.GetBpp() == 24) return image;
    holder.Copy(image);
    holder.IncreaseBpp(24);
    return holder;
}

// Resizes through the 24-bit form of the image: fill(src, out) writes every
// row of the new picture, which then takes the image's place. False, with the
// image left as it was, when it is empty or a picture cannot be made.
template <typename Fill>
bool resize24(Image& image, std::uint32_t width, std::uint32_t height, Fill fill) {
    if (!image.IsValid() || width == 0 || height == 0) return false;
    Image holder;
    const Image& src = as24(image, holder);
    if (!src.IsValid()) return false;
    Image out;
    if (!out.Create(width, height, 24)) return false;
    fill(src, out);
    // src may be image itself, so the new picture takes its place only after fill has read the
    // last row.
    image = std::move(out);
    return true;
}

inline std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

// The weight is 1 at distance 0 and falls to 0 at 1 and 2, going negative in between. Four taps at
// distances 1.5, 0.5, 0.5, 1.5 get -0.125, 0.625, 0.625, -0.125, which sum to 1.
double cubicWeight(double t) {
    double a = std::fabs(t);
    if (a < 1) return 1 - 2 * a * a + a * a * a;
    if (a < 2) return 4 - 8 * a + 5 * a * a - a * a * a;
    return 0;
}

BilinearAxis::BilinearAxis(std::uint32_t n, std::uint32_t size, std::uint32_t first, std::uint32_t count)
    : at(count), next(count), f(count) {
    const double r = double(size) / n;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t i = first + k;
        double s = i * r;
        auto is = static_cast<std::uint32_t>(s);
        at[k] = is;
        next[k] = is < size - 1 ? is + 1 : is;
        f[k] = s - is;
    }
}

// The four weights sum to 1, so no division follows. The fraction is cut off: halfway between 10
// and 21 gives 15.
void bilinearRow(const std::uint8_t* r0, const std::uint8_t* r1, double fy, const BilinearAxis& cols,
                 std::uint8_t* d) {
    const double gy = 1 - fy;
    const std::size_t n = cols.at.size();
    for (std::size_t x = 0; x < n; ++x, d += 3) {
        const std::size_t a = 3 * std::size_t(cols.at[x]), b = 3 * std::size_t(cols.next[x]);
        const double fx = cols.f[x], gx = 1 - fx;
        for (int k = 0; k < 3; ++k) {
            double v = r0[a + k] * gx * gy + r0[b + k] * fx * gy + r1[a + k] * gx * fy + r1[b + k] * fx * fy;
            d[k] = clampByte(static_cast<int>(v));
        }
    }
}

bool bilinearResize(Image& image, std::uint32_t width, std::uint32_t height) {
    return resize24(image, width, height, [&](const Image& src, Image& out) {
        const BilinearAxis cols(width, src.GetWidth()), rows(height, src.GetHeight());
        for (std::uint32_t y = 0; y < height; ++y)
            bilinearRow(src.row(rows.at[y]), src.row(rows.next[y]), rows.f[y], cols, out.row(y));
    });
}

AreaAxis::AreaAxis(std::uint32_t n, std::uint32_t size, std::uint32_t from, std::uint32_t count) : spans(count) {
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t i = from + k;
        double a = double(i) * size / n, b = double(i + 1) * size / n;
        auto first = static_cast<std::uint32_t>(a);
        auto end = static_cast<std::uint32_t>(std::ceil(b));
        if (end > size) end = size;
        spans[k] = Span{first, end > first ? end - first : 0, weights.size()};
        for (std::uint32_t s = first; s < end; ++s) {
            double hi = s + 1.0 < b ? s + 1.0 : b;
            double lo = double(s) > a ? double(s) : a;
            weights.push_back(hi - lo);
        }
    }
}

void areaRow(const std::uint8_t* const* rows, const double* wys, std::uint32_t count, const AreaAxis& cols,
             std::uint8_t* d) {
    for (const AreaAxis::Span& cs : cols.spans) {
        const double* wx = &cols.weights[cs.weights];
        double sum = 0, sb = 0, sg = 0, sr = 0;
        for (std::uint32_t j = 0; j < count; ++j) {
            const double wy = wys[j];
            const std::uint8_t* p = rows[j] + 3 * std::size_t(cs.first);
            for (std::uint32_t i = 0; i < cs.count; ++i, p += 3) {
                double w = wx[i] * wy;
                sum += w;
                sb += w * p[0];
                sg += w * p[1];
                sr += w * p[2];
            }
        }
        // Dividing by the summed weights turns the totals into a mean, here rounded to nearest. An
        // empty footprint leaves the result pixel unwritten.
        if (sum != 0) {
            double inv = 1 / sum;
            d[0] = clampByte(static_cast<int>(sb * inv + 0.5));
            d[1] = clampByte(static_cast<int>(sg * inv + 0.5));
            d[2] = clampByte(static_cast<int>(sr * inv + 0.5));
        }
        d += 3;
    }
}

void areaAverageWindow(const Image& src, std::uint32_t width, std::uint32_t height, std::uint32_t left,
                       std::uint32_t top, Image& out) {
    const AreaAxis cols(width, src.GetWidth(), left, out.GetWidth()), rows(height, src.GetHeight(), top, out.GetHeight());
    std::vector<const std::uint8_t*> rowPtrs;
    for (std::uint32_t y = 0; y < out.GetHeight(); ++y) {
        const AreaAxis::Span& rs = rows.spans[y];
        rowPtrs.clear();
        for (std::uint32_t j = 0; j < rs.count; ++j) rowPtrs.push_back(src.row(rs.first + j));
        areaRow(rowPtrs.data(), &rows.weights[rs.weights], rs.count, cols, out.row(y));
    }
}

void areaAverage(Image& image, std::uint32_t width, std::uint32_t height) {
    resize24(image, width, height,
             [&](const Image& src, Image& out) { areaAverageWindow(src, width, height, 0, 0, out); });
}

void bicubicWindow(const Image& src, std::uint32_t width, std::uint32_t height, long left, long top, Image& out) {
    const std::uint32_t iw = src.GetWidth(), ih = src.GetHeight();
    const std::uint32_t ow = out.GetWidth(), oh = out.GetHeight();

    struct Taps {
        std::uint32_t at[4];  // source column or row of each tap, clamped to the last
        double w[4];
    };
    // The taps of result columns (or rows) first to first + count - 1 of an
    // axis scaled from size to n.
    auto taps = [](std::uint32_t n, std::uint32_t size, long first, std::uint32_t count, std::vector<Taps>& table) {
        table.resize(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            const double i = double(first + long(k));
            double s = i * size / n;
            auto is = static_cast<std::uint32_t>(s);
            double f = s - is;
            Taps& t = table[k];
            for (std::uint32_t j = 0; j < 4; ++j) t.at[j] = is + j < size ? is + j : size - 1;
            t.w[0] = cubicWeight(1 + f);
            t.w[1] = cubicWeight(f);
            t.w[2] = cubicWeight(1 - f);
            t.w[3] = cubicWeight(2 - f);
        }
    };
    std::vector<Taps> cx, cy;
    taps(width, iw, left, ow, cx);
    taps(height, ih, top, oh, cy);

    // The column sums of a result row depend only on the row's taps and the
    // source column, so each is made once per row and shared by every result
    // pixel that reads that column: the same products in the same order.
    std::vector<double> sums(3 * std::size_t(iw));
    for (std::uint32_t y = 0; y < oh; ++y) {
        const Taps& ty = cy[y];
        const std::uint8_t* rows[4] = {src.row(ty.at[0]), src.row(ty.at[1]), src.row(ty.at[2]), src.row(ty.at[3])};
        for (std::size_t off = 0; off < sums.size(); ++off) {
            double c = 0;
            for (int i = 0; i < 4; ++i) c += ty.w[i] * rows[i][off];
            sums[off] = c;
        }
        std::uint8_t* d = out.row(y);
        for (std::uint32_t x = 0; x < ow; ++x, d += 3) {
            const Taps& tx = cx[x];
            for (int k = 0; k < 3; ++k) {
                double value = 0;
                for (int j = 0; j < 4; ++j) value += tx.w[j] * sums[3 * std::size_t(tx.at[j]) + k];
                d[k] = clampByte(static_cast<int>(value));
            }
        }
    }
}

void bicubicResize(Image& image, std::uint32_t width, std::uint32_t height) {
    resize24(image, width, height,
             [&](const Image& src, Image& out) { bicubicWindow(src, width, height, 0, 0, out); });
}
