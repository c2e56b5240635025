// What one load of the game's files may read and hold, summed over everything it reads: the shader
// scripts, the model and its pictures together. A pak of a few kilobytes can name gigabytes (one
// deflated script under a thousand names, a picture that claims 8192 x 8192 pixels for every
// surface); each file is bounded on its own by its reader, and the load as a whole here, near what
// the engine itself would take before it stopped with an error:
//  - bytes read (inflated): 128 MiB, the engine's hunk (com_hunkMegs' default), which holds the
//    joined shader text and the models;
//  - decoded pixels: 256 MiB, one picture of the largest size the game's image readers take (8192 x
//    8192, GameImage::kMaxSide), each picture decoded once a load and shared by the surfaces that
//    wear it.
// Past either, the load stops and says so in words; a load can also be cancelled (the window that
// asked for it went away, or asked for another). Thread-safe: the load may read its files on several.
#pragma once
#include "platform/system/result.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class LoadBudget {
public:
    static constexpr uint64_t kMaxRead = 128ull << 20;
    static constexpr uint64_t kMaxPixelBytes = 256ull << 20;

    explicit LoadBudget(uint64_t maxRead = kMaxRead, uint64_t maxPixelBytes = kMaxPixelBytes,
                        std::shared_ptr<std::atomic<bool>> cancelled = {})
        : m_maxRead(maxRead), m_maxPixelBytes(maxPixelBytes), m_cancelled(std::move(cancelled)) {}

    // What may still be read.
    uint64_t readLeft() const {
        const uint64_t used = m_read;
        return used >= m_maxRead ? 0 : m_maxRead - used;
    }
    // What may still be decoded.
    uint64_t pixelsLeft() const {
        const uint64_t used = m_pixels;
        return used >= m_maxPixelBytes ? 0 : m_maxPixelBytes - used;
    }
    // Counts `bytes` read; false, and the load is over, when that passes the bound.
    bool takeRead(uint64_t bytes) { return take(m_read, bytes, m_maxRead); }
    // Counts a decoded picture of `bytes`; false past the bound.
    bool takePixels(uint64_t bytes) { return take(m_pixels, bytes, m_maxPixelBytes); }
    // Gives back a decoded picture's bytes once it is freed.
    void givePixels(uint64_t bytes) {
        uint64_t used = m_pixels;
        while (!m_pixels.compare_exchange_weak(used, bytes > used ? 0 : used - bytes)) {
        }
    }

    uint64_t read() const { return m_read; }
    uint64_t pixels() const { return m_pixels; }
    bool overrun() const { return m_overrun; }
    bool cancelled() const { return m_cancelled && m_cancelled->load(); }

    // The player's words for a load stopped by its bounds.
    static QString tooLarge() {
        //: Main window: why the game's railgun can't be shown, in the preview's tool tip and the tip at the pointer,
        //: the tool tips of the list's entries and the paint template's box; also why a picture is not shown (the 3D
        //: view's note). They size themselves. %1: the mebibytes a load reads at most (384).
        return QCoreApplication::translate("LoadBudget",
                                           "The game's files are too large to show: reading the railgun's model, "
                                           "shader scripts and pictures would take more than %1 MiB, more than the "
                                           "game itself takes.")
            .arg((kMaxRead + kMaxPixelBytes) >> 20);
    }
    Failure overrunFailure() const { return failed(cancelled() ? QStringLiteral("cancelled") : tooLarge()); }

private:
    bool take(std::atomic<uint64_t>& counter, uint64_t bytes, uint64_t max) {
        if (m_overrun || cancelled()) return false;
        uint64_t used = counter;
        do {
            if (bytes > max - std::min(used, max)) {
                m_overrun = true;
                return false;
            }
        } while (!counter.compare_exchange_weak(used, used + bytes));
        return true;
    }

    uint64_t m_maxRead, m_maxPixelBytes;
    std::atomic<uint64_t> m_read{0}, m_pixels{0};
    std::atomic<bool> m_overrun{false};
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
