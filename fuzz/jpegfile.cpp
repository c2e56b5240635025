// Fuzz target: the skin's JPEG check (JpegFile::inspect) on any bytes, and the conversion to baseline
// of what it accepts. Besides crashes, leaks, hangs and memory, a failure is: a buffer judged
// unreadable, an accepted picture with no size or one past the largest side, a refused picture that
// converts, a conversion in memory that blames the system, and a conversion that gives anything but a
// sequential JPEG of the same size.
#include "game/jpegfile.h"
#include "fuzzsupport.h"

#include <string>

namespace {

// Pictures up to this many pixels are converted too: their coefficients stay within a few tens of
// MiB. The conversion of a larger one takes what its size asks (up to its own limit of 1.5 GiB),
// which the fuzzer's memory limit would count against it.
constexpr unsigned long long kConvertedPixels = 2048ull * 2048ull;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using JpegFile::Verdict;
    const JpegFile::Header header = JpegFile::inspect(data, size);
    if (header.verdict == Verdict::Unreadable) fuzz::fail("a buffer judged unreadable");
    if ((size == 0) != (header.verdict == Verdict::Empty)) fuzz::fail("empty input and the verdict Empty disagree");
    const bool accepted = !JpegFile::isRefusal(header.verdict);
    if (accepted && (header.width == 0 || header.height == 0 || header.width > JpegFile::kMaxSide ||
                     header.height > JpegFile::kMaxSide))
        fuzz::fail("an accepted picture of %u x %u", header.width, header.height);
    if (accepted && (unsigned long long)header.width * header.height > kConvertedPixels) return 0;

    std::string bytes;
    const Result<void> converted = JpegFile::writeBaseline(data, size, [&bytes](const void* p, size_t n) {
        bytes.append(static_cast<const char*>(p), n);
        return true;
    });
    if (!accepted && converted) fuzz::fail("a refused picture converted");
    if (!converted && converted.failure().systemError != 0)
        fuzz::fail("a conversion in memory failed with system error %d", converted.failure().systemError);
    if (converted) {
        const JpegFile::Header again = JpegFile::inspect(bytes.data(), bytes.size());
        if (again.verdict != Verdict::Sequential || again.width != header.width || again.height != header.height)
            fuzz::fail("converted to a picture judged %d, %u x %u (from %u x %u)", int(again.verdict), again.width,
                       again.height, header.width, header.height);
    }
    return 0;
}
