// The game's own railgun texture, looked up in the stacked paks.
#include "game/stocktexture.h"

#include "game/pakstack.h"
#include "platform/system/codepage.h"

namespace StockTexture {

namespace {

// A texture larger than this is not previewed: the game's own is a few dozen KiB.
constexpr uint64_t kMaxTexture = 64u << 20;

}  // namespace

Texture find(const PakStack& stack) {
    Texture texture;
    if (stack.empty()) return texture;
    texture.result = Texture::Result::NotInPaks;
    const PakStack::File file = stack.find(rt::hostText(kEntry));
    if (!file) return texture;
    texture.pak = file.pak->name;
    const auto bytes = stack.read(file, kMaxTexture);
    if (!bytes) {
        texture.result = Texture::Result::Unreadable;
        return texture;
    }
    texture.result = Texture::Result::Found;
    texture.bytes = QByteArray(bytes->data(), qsizetype(bytes->size()));
    return texture;
}

}  // namespace StockTexture
