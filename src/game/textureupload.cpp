// TextureUpload: Upload32's sizes, ResampleTexture, R_MipMap and R_MipMap2, and R_LightScaleTexture's
// tables, written from what tr_image.c does, with its integer arithmetic.
#include "game/textureupload.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TextureUpload {

namespace {

constexpr int kMaxResampleWidth = 2048;  // ResampleTexture's row tables

bool wellFormed(const Picture& p) {
    return p.width > 0 && p.height > 0 && p.rgba.size() == size_t(p.width) * size_t(p.height) * 4;
}

// R_SetColorMappings' tables and R_LightScaleTexture on one level.
void lightScale(Picture* p, bool onlyGamma, const Settings& s) {
    uint8_t gamma[256], intensity[256];
    const float g = std::clamp(s.gamma, 0.5f, 3.0f);
    const float in = s.intensity <= 1 ? 1.0f : s.intensity;
    for (int i = 0; i < 256; ++i) {
        int v = g == 1 ? i : int(255 * std::pow(double(i / 255.0f), double(1.0f / g)) + 0.5f);
        v <<= std::max(s.overbrightBits, 0);
        gamma[i] = uint8_t(std::clamp(v, 0, 255));
        intensity[i] = uint8_t(std::min(int(float(i) * in), 255));
    }
    for (size_t i = 0; i < p->rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            uint8_t& v = p->rgba[i + c];
            if (onlyGamma) {
                if (!s.hardwareGamma) v = gamma[v];
            } else {
                v = s.hardwareGamma ? intensity[v] : gamma[intensity[v]];
            }
        }
}

}  // namespace

int powerOfTwoSide(int side, bool roundDown) {
    int p = 1;
    while (p < side) p <<= 1;
    if (roundDown && p > side) p >>= 1;
    return p;
}

Picture resample(const Picture& in, int outWidth, int outHeight) {
    Picture out;
    if (!wellFormed(in) || outWidth < 1 || outHeight < 1 || outWidth > kMaxResampleWidth) return out;
    out.width = outWidth;
    out.height = outHeight;
    out.rgba.resize(size_t(outWidth) * size_t(outHeight) * 4);
    // Two sample columns per output column, at a quarter and three quarters of its span (16.16 fixed
    // point), and two sample rows likewise; each output pixel is the truncated mean of the four.
    const unsigned step = unsigned(in.width) * 0x10000u / unsigned(outWidth);
    std::vector<size_t> p1(static_cast<size_t>(outWidth)), p2(static_cast<size_t>(outWidth));
    unsigned frac = step >> 2;
    for (int i = 0; i < outWidth; ++i, frac += step) p1[size_t(i)] = 4 * size_t(frac >> 16);
    frac = 3 * (step >> 2);
    for (int i = 0; i < outWidth; ++i, frac += step) p2[size_t(i)] = 4 * size_t(frac >> 16);
    const size_t inRow = size_t(in.width) * 4;
    for (int i = 0; i < outHeight; ++i) {
        const uint8_t* row1 = in.rgba.data() + inRow * size_t(int((i + 0.25) * in.height / outHeight));
        const uint8_t* row2 = in.rgba.data() + inRow * size_t(int((i + 0.75) * in.height / outHeight));
        uint8_t* o = out.rgba.data() + size_t(i) * size_t(outWidth) * 4;
        for (int j = 0; j < outWidth; ++j, o += 4)
            for (size_t c = 0; c < 4; ++c)
                o[c] = uint8_t((row1[p1[size_t(j)] + c] + row1[p2[size_t(j)] + c] + row2[p1[size_t(j)] + c] +
                                row2[p2[size_t(j)] + c]) >>
                               2);
    }
    return out;
}

Picture mipMap(const Picture& in, bool simple) {
    if (!wellFormed(in)) return in;
    const int w = in.width, h = in.height;
    Picture out;
    out.width = std::max(w >> 1, 1);
    out.height = std::max(h >> 1, 1);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    auto px = [&](int x, int y, size_t c) { return int(in.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + c]); };
    if (!simple) {
        // R_MipMap2: a 4 x 4 filter (1 2 2 1 by 1 2 2 1, over 36) that wraps at the edges. With a side
        // of 1 it writes nothing, and the smaller level keeps the first pixels of this one.
        if ((w >> 1) == 0 || (h >> 1) == 0) {
            std::memcpy(out.rgba.data(), in.rgba.data(), out.rgba.size());
            return out;
        }
        static const int weight[4] = {1, 2, 2, 1};
        for (int i = 0; i < out.height; ++i)
            for (int j = 0; j < out.width; ++j)
                for (size_t c = 0; c < 4; ++c) {
                    int total = 0;
                    for (int dy = 0; dy < 4; ++dy)
                        for (int dx = 0; dx < 4; ++dx)
                            total += weight[dy] * weight[dx] * px((j * 2 - 1 + dx) & (w - 1), (i * 2 - 1 + dy) & (h - 1), c);
                    out.rgba[(size_t(i) * size_t(out.width) + size_t(j)) * 4 + c] = uint8_t(total / 36);
                }
        return out;
    }
    if (w == 1 && h == 1) return in;
    if ((w >> 1) == 0 || (h >> 1) == 0) {
        // A row or a column: pairs of neighbours, halved.
        const int n = (w >> 1) + (h >> 1);
        for (int i = 0; i < n; ++i)
            for (size_t c = 0; c < 4; ++c)
                out.rgba[size_t(i) * 4 + c] =
                    uint8_t((in.rgba[size_t(2 * i) * 4 + c] + in.rgba[size_t(2 * i + 1) * 4 + c]) >> 1);
        return out;
    }
    for (int i = 0; i < out.height; ++i)
        for (int j = 0; j < out.width; ++j)
            for (size_t c = 0; c < 4; ++c)
                out.rgba[(size_t(i) * size_t(out.width) + size_t(j)) * 4 + c] = uint8_t(
                    (px(2 * j, 2 * i, c) + px(2 * j + 1, 2 * i, c) + px(2 * j, 2 * i + 1, c) + px(2 * j + 1, 2 * i + 1, c)) >>
                    2);
    return out;
}

Upload upload(const Picture& picture, bool mipmap, bool picmip, bool clamp, const Settings& s) {
    Upload up;
    up.wrap = clamp ? 0x812F : 0x2901;
    if (!mipmap) up.minFilter = 0x2601;
    if (!wellFormed(picture)) {
        up.error = "the picture has no pixels, or fewer bytes than its size needs";
        return up;
    }
    int scaledWidth = powerOfTwoSide(picture.width, s.roundImagesDown);
    int scaledHeight = powerOfTwoSide(picture.height, s.roundImagesDown);
    Picture data = picture;
    if (scaledWidth != data.width || scaledHeight != data.height) {
        if (scaledWidth > kMaxResampleWidth) {
            up.error = "a picture " + std::to_string(picture.width) + " pixels wide is resampled to " +
                       std::to_string(scaledWidth) +
                       ", past ResampleTexture's 2048, which stops the game with an error";
            return up;
        }
        data = resample(data, scaledWidth, scaledHeight);
    }
    if (picmip) {
        scaledWidth >>= std::max(s.picmip, 0);
        scaledHeight >>= std::max(s.picmip, 0);
    }
    scaledWidth = std::max(scaledWidth, 1);
    scaledHeight = std::max(scaledHeight, 1);
    while (scaledWidth > s.maxTextureSize || scaledHeight > s.maxTextureSize) {
        scaledWidth >>= 1;
        scaledHeight >>= 1;
    }
    scaledWidth = std::max(scaledWidth, 1);
    scaledHeight = std::max(scaledHeight, 1);

    for (size_t i = 3; i < data.rgba.size(); i += 4)
        if (data.rgba[i] != 255) {
            up.alpha = true;
            break;
        }
    up.internalFormat = up.alpha ? 0x1908 : 0x1907;

    if (scaledWidth == data.width && scaledHeight == data.height) {
        if (!mipmap) {  // handed over as it is, not even light-scaled
            up.levels.push_back(std::move(data));
            return up;
        }
    } else {
        while (data.width > scaledWidth || data.height > scaledHeight) data = mipMap(data, s.simpleMipMaps);
    }
    lightScale(&data, !mipmap, s);
    up.levels.push_back(data);
    if (mipmap)
        while (data.width > 1 || data.height > 1) {
            data = mipMap(data, s.simpleMipMaps);
            up.levels.push_back(data);
        }
    return up;
}

Upload upload(const Picture& picture, const ShaderScript::Image& image, const Settings& settings) {
    return upload(picture, image.mipmap, image.picmip, image.clamp, settings);
}

}  // namespace TextureUpload
