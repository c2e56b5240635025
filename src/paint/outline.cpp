// The model's outline laid flat: each triangle placed in the texture's repeats, its edges clipped to
// the texture and drawn pixel by pixel, an edge shared by two triangles drawn once.
#include "paint/outline.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace Outline {

const std::vector<Colour>& palette() {
    // Contrast against black and against white of 2.7 or more each (relative luminance 0.19 to 0.34).
    static const std::vector<Colour> colours = {
        //: The paint template: a part's colour in the outline layer's legend, "gun (magenta)" (a layer's name in
        //: the painting program). A colour's name, as a painter names it.
        {qRgb(0xff, 0x00, 0xff), QCoreApplication::translate("Outline", "magenta")},
        //: The paint template: a part's colour in the outline layer's legend, "glass (cyan)".
        {qRgb(0x00, 0xa8, 0xe0), QCoreApplication::translate("Outline", "cyan")},
        //: The paint template: a part's colour in the outline layer's legend.
        {qRgb(0xff, 0x70, 0x00), QCoreApplication::translate("Outline", "orange")},
        //: The paint template: a part's colour in the outline layer's legend.
        {qRgb(0x00, 0xb0, 0x00), QCoreApplication::translate("Outline", "green")},
        //: The paint template: a part's colour in the outline layer's legend.
        {qRgb(0xff, 0x20, 0x20), QCoreApplication::translate("Outline", "red")},
        //: The paint template: a part's colour in the outline layer's legend.
        {qRgb(0x30, 0x70, 0xff), QCoreApplication::translate("Outline", "blue")},
    };
    return colours;
}

namespace {

// What an edge costs of the budget besides its pixels: about what 32 pixels take to draw (its key in
// the set of edges drawn, its clipping).
constexpr long long kEdgeCost = 32;

struct Point {
    double x, y;
};

// An edge as it is drawn: both ends in pixels, the lesser first, so both triangles of a shared edge
// make the same key.
struct EdgeKey {
    double v[4];
    bool operator==(const EdgeKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};
struct EdgeHash {
    size_t operator()(const EdgeKey& k) const {
        // Coordinates a little apart differ in their low bits only: each is mixed whole (splitmix64).
        uint64_t h = 0;
        for (const double d : k.v) {
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            h += bits + 0x9e3779b97f4a7c15ull;
            h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
            h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
            h ^= h >> 31;
        }
        return size_t(h);
    }
};

EdgeKey keyOf(Point a, Point b) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return EdgeKey{{a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0}};  // + 0.0: -0 and 0 alike
}

// Cuts the segment a-b to the rectangle [0, w] × [0, h] (Liang and Barsky's clipping); false when none
// of it lies inside.
bool clip(Point& a, Point& b, double w, double h) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, w - a.x, a.y, h - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const Point from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

// Draws the segment a-b, which lies within the picture's rectangle [0, width] × [0, height]: along
// its longer direction, the pixel it passes at each column's (or row's) centre. Returns the pixels drawn.
int rasterise(QImage& image, Point a, Point b, QRgb colour) {
    const int w = image.width(), h = image.height();
    const bool alongX = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    if (!alongX) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
    }
    if (b.x < a.x) std::swap(a, b);
    const int majorEnd = alongX ? w - 1 : h - 1, minorEnd = alongX ? h - 1 : w - 1;
    const int first = std::clamp(int(std::floor(a.x)), 0, majorEnd);
    const int last = std::clamp(int(std::floor(b.x)), 0, majorEnd);
    const double slope = b.x > a.x ? (b.y - a.y) / (b.x - a.x) : 0;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int major = first; major <= last; ++major) {
        const double at = std::clamp(major + 0.5, a.x, b.x);
        const int minor = std::clamp(int(std::floor(a.y + (at - a.x) * slope)), 0, minorEnd);
        const int x = alongX ? major : minor, y = alongX ? minor : major;
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
    }
    return last - first + 1;
}

// Draws the surface's edges while `budget` lasts (pixels); false once it is spent.
bool drawSurface(QImage& image, const Md3::Surface& surface, QRgb colour, long long& budget) {
    const double w = image.width(), h = image.height();
    const size_t vertices = surface.texCoords.size() / 2;
    std::unordered_set<EdgeKey, EdgeHash> drawn;
    drawn.reserve(surface.indices.size());
    for (size_t t = 0; t + 2 < surface.indices.size(); t += 3) {
        double s[3], u[3];
        bool usable = true;
        for (int k = 0; k < 3 && usable; ++k) {
            const uint32_t index = surface.indices[t + size_t(k)];
            usable = index < vertices;
            if (!usable) break;
            s[k] = surface.texCoords[2 * size_t(index)];
            u[k] = surface.texCoords[2 * size_t(index) + 1];
            usable = std::isfinite(s[k]) && std::isfinite(u[k]);
        }
        if (!usable) continue;
        // No area: the corners on one line (up to the rounding of float coordinates).
        const double cross = (s[1] - s[0]) * (u[2] - u[0]) - (u[1] - u[0]) * (s[2] - s[0]);
        const double sMin = std::min({s[0], s[1], s[2]}), sMax = std::max({s[0], s[1], s[2]});
        const double uMin = std::min({u[0], u[1], u[2]}), uMax = std::max({u[0], u[1], u[2]});
        const double span = std::max(sMax - sMin, uMax - uMin);
        if (!(std::abs(cross) > 1e-12 * span * span)) continue;
        // The repeats the triangle reaches into: shifted by k, it covers some of [0, 1) when
        // min - k < 1 and max - k > 0.
        const double sFirst = std::floor(sMin), sLast = std::ceil(sMax) - 1;
        const double uFirst = std::floor(uMin), uLast = std::ceil(uMax) - 1;
        if ((sLast - sFirst + 1) * (uLast - uFirst + 1) > kMaxRepeats) continue;
        for (double ks = sFirst; ks <= sLast; ++ks) {
            for (double ku = uFirst; ku <= uLast; ++ku) {
                Point corner[3];
                for (int k = 0; k < 3; ++k) corner[k] = {(s[k] - ks) * w, (u[k] - ku) * h};
                for (int k = 0; k < 3; ++k) {
                    Point a = corner[k], b = corner[(k + 1) % 3];
                    if (budget <= 0) return false;
                    if (!drawn.insert(keyOf(a, b)).second) continue;
                    budget -= kEdgeCost + (clip(a, b, w, h) ? rasterise(image, a, b, colour) : 0);
                }
            }
        }
    }
    return true;
}

}  // namespace

QImage draw(const std::vector<Md3::Surface>& surfaces, QSize textureSize, std::vector<Part>* parts) {
    if (parts) parts->clear();
    if (textureSize.isEmpty()) return {};
    QImage image(textureSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    long long budget = kMaxPixels;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const Colour& colour = palette()[i % palette().size()];
        if (budget > 0) drawSurface(image, surfaces[i], colour.rgb, budget);
        if (parts) parts->push_back({QString::fromStdString(surfaces[i].name), colour});
    }
    return image;
}

}  // namespace Outline
