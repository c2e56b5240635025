// The game's textures as the engine hands them to OpenGL: a decoded picture made into the mip levels
// Upload32 gives glTexImage2D (ioquake3, renderergl1/tr_image.c), with the engine's defaults for a
// desktop in a window: sides made powers of two, rounded down (r_roundImagesDown 1), by its own
// ResampleTexture; halved once more for a picmip image (r_picmip 1); halved both while a side is past
// GL_MAX_TEXTURE_SIZE; mip levels by R_MipMap's 2 x 2 box (r_simpleMipMaps 1; R_MipMap2's 4 x 4 filter
// with 0); R_LightScaleTexture's tables, which are the identity without overbright bits (a window has
// none), r_gamma 1 and r_intensity 1. Plain C++ with no Qt and no OpenGL.
#pragma once
#include "game/shaderscript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TextureUpload {

// RGBA, 8 bits a channel, rows from the top (the engine's loaders turn bottom-up files the right way
// up; an MD3's t = 0 is the top row).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

struct Settings {
    int picmip = 1;               // r_picmip
    bool roundImagesDown = true;  // r_roundImagesDown
    bool simpleMipMaps = true;    // r_simpleMipMaps
    int maxTextureSize = 16384;   // GL_MAX_TEXTURE_SIZE (Mesa's llvmpipe: 16384)
    // R_SetColorMappings: overbright bits need hardware gamma and a full screen, so a window has 0.
    int overbrightBits = 0;
    bool hardwareGamma = true;    // glConfig.deviceSupportsGamma
    float gamma = 1;              // r_gamma, 0.5 .. 3
    float intensity = 1;          // r_intensity, at least 1
};

struct Upload {
    std::vector<Picture> levels;  // level 0 first; just it without mipmaps; empty with `error`
    // The internal format: GL_RGBA when some pixel's alpha (at the power-of-two size, before picmip) is
    // below 255, else GL_RGB, whose texels the GL reads with alpha 1 whatever the data says.
    bool alpha = false;
    unsigned internalFormat = 0x1907;  // GL_RGB; GL_RGBA 0x1908
    unsigned wrap = 0x2901;            // GL_REPEAT; GL_CLAMP_TO_EDGE 0x812F for clampMap
    // GL_LINEAR_MIPMAP_LINEAR (r_textureMode's default) and GL_LINEAR with mipmaps; GL_LINEAR both without.
    unsigned minFilter = 0x2703, magFilter = 0x2601;
    // Why the engine stops the game with an error instead (ERR_DROP), in a sentence; empty otherwise.
    std::string error;
};

// Upload32 and R_CreateImage on `picture` with the image's flags (mipmap, picmip, clamp). A picture
// whose power-of-two width is over 2048 and differs from its width stops the game (ResampleTexture:
// "max width"): `error` says so. An empty or malformed picture gives an error too.
Upload upload(const Picture& picture, bool mipmap, bool picmip, bool clamp, const Settings& settings = {});
// The same with the flags a stage gave its image.
Upload upload(const Picture& picture, const ShaderScript::Image& image, const Settings& settings = {});

// The engine's steps, each on its own: ResampleTexture to any size (the width at most 2048, else
// nothing), one R_MipMap halving (r_simpleMipMaps as given), and the power-of-two side Upload32 picks.
Picture resample(const Picture& picture, int width, int height);
Picture mipMap(const Picture& picture, bool simple);
int powerOfTwoSide(int side, bool roundDown);

}  // namespace TextureUpload
