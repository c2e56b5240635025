// A view of a file's bytes that reads only inside them: every read is asked for with has() first, in
// 64-bit arithmetic, so no offset or count from the file can reach past its end or wrap around. The
// one bounded reader of the game's binary formats (MD3 models, TGA and PCX pictures); little-endian,
// as they all are. Plain C++.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

class ByteReader {
public:
    ByteReader(const void* data, size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}

    size_t size() const { return m_size; }
    // Whether the `length` bytes at `offset` all lie inside.
    bool has(int64_t offset, int64_t length) const {
        return offset >= 0 && length >= 0 && uint64_t(offset) <= m_size && uint64_t(length) <= m_size - uint64_t(offset);
    }
    // The first `size` bytes alone: what a format keeps of a longer file.
    ByteReader first(size_t size) const { return ByteReader(m_data, size < m_size ? size : m_size); }

    // Reads at an offset has() allowed.
    uint8_t u8(int64_t at) const { return m_data[at]; }
    uint16_t u16(int64_t at) const { return uint16_t(m_data[at] | m_data[at + 1] << 8); }
    int16_t i16(int64_t at) const { return int16_t(u16(at)); }
    uint32_t u32(int64_t at) const {
        const unsigned char* p = m_data + at;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t i32(int64_t at) const { return int32_t(u32(at)); }
    float f32(int64_t at) const {
        const uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A fixed-size text field of `length` bytes, up to its first NUL; all of it when it has none.
    std::string text(int64_t at, size_t length) const {
        const char* p = reinterpret_cast<const char*>(m_data + at);
        return std::string(p, strnlen(p, length));
    }
    const unsigned char* at(int64_t offset) const { return m_data + offset; }

private:
    const unsigned char* m_data;
    size_t m_size;
};
