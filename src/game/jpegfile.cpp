// JpegFile: libjpeg behind a longjmp error trap, with a source and a destination of our own that
// stream from and to files (or read a buffer) and know where in the input each marker lies.
#include "game/jpegfile.h"
#include "platform/host/fileio.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace JpegFile {

bool isRefusal(Verdict verdict) {
    return verdict != Verdict::Sequential && verdict != Verdict::Convertible && verdict != Verdict::Unreadable;
}

namespace {

constexpr size_t kBlock = 64 * 1024;

// A conversion holds the picture's DCT coefficients, 2 bytes a sample: at most three full-size
// components of a kMaxSide square, 1.5 GiB. libjpeg takes no more than that and some room for its
// own buffers, whatever a header that slipped past the check claims.
constexpr long kMemoryLimit = 3L * (kMaxSide / 8) * (kMaxSide / 8) * long(sizeof(JBLOCK)) + (64L << 20);

// ------------------------------------------------------------------------------------------------
// Errors and warnings. libjpeg's default handler prints and calls exit(); this one jumps back to
// the call that started the work, and counts warnings without printing them.

struct ErrorTrap {
    jpeg_error_mgr mgr;  // first: libjpeg hands back &mgr as cinfo->err
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->jump, 1); }

void countWarning(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

void silent(j_common_ptr) {}

void installTrap(ErrorTrap& trap) {
    jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = jumpBack;
    trap.mgr.emit_message = countWarning;
    trap.mgr.output_message = silent;
}

std::string messageOf(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, text);
    return text;
}

// ------------------------------------------------------------------------------------------------
// The input: a buffer or a file, handed to libjpeg in blocks. `end` counts the input's bytes handed
// over so far, so the offset of the byte libjpeg reads next is end - bytes_in_buffer.

struct Input {
    jpeg_source_mgr mgr{};         // first: libjpeg hands back &mgr as cinfo->src
    const JOCTET* data = nullptr;  // a buffer: the whole input
    size_t size = 0;
    int fd = -1;     // a file
    off_t base = 0;  // the file offset where the input begins
    bool seekable = false;
    uint64_t fileSize = 0;  // bytes from base to the file's end, when seekable
    std::vector<JOCTET> block;
    uint64_t end = 0;
    bool ended = false;  // the input ran out; libjpeg was given an end-of-image marker instead
    int readError = 0;   // the errno of a read that failed

    uint64_t position() const { return end - mgr.bytes_in_buffer; }
};

Input& inputOf(j_decompress_ptr cinfo) { return *reinterpret_cast<Input*>(cinfo->src); }

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    Input& in = inputOf(cinfo);
    if (!in.ended) {
        if (in.data || in.fd < 0) {
            if (in.end < in.size) {
                in.mgr.next_input_byte = in.data + in.end;
                in.mgr.bytes_in_buffer = in.size - size_t(in.end);
                in.end = in.size;
                return TRUE;
            }
        } else {
            ssize_t n;
            do n = ::read(in.fd, in.block.data(), in.block.size());
            while (n < 0 && errno == EINTR);
            if (n < 0) {
                in.readError = errno;
                ERREXIT(cinfo, JERR_FILE_READ);
            }
            if (n > 0) {
                in.mgr.next_input_byte = in.block.data();
                in.mgr.bytes_in_buffer = size_t(n);
                in.end += uint64_t(n);
                return TRUE;
            }
        }
    }
    // As libjpeg's own sources do at the end of the data: warn, and end the image there, so a
    // picture cut short in its scans decodes with what it has, as the game's decoder does.
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    if (!in.ended) WARNMS(cinfo, JWRN_JPEG_EOF);
    in.ended = true;
    in.mgr.next_input_byte = kEndOfImage;
    in.mgr.bytes_in_buffer = 2;
    return TRUE;
}

// Marker contents libjpeg passes over (a comment of 64 MiB) are skipped by seeking, not read.
void skipInput(j_decompress_ptr cinfo, long count) {
    Input& in = inputOf(cinfo);
    if (count <= 0) return;
    uint64_t n = uint64_t(count);
    if (n <= in.mgr.bytes_in_buffer) {
        in.mgr.next_input_byte += n;
        in.mgr.bytes_in_buffer -= size_t(n);
        return;
    }
    if (in.ended) return;  // the end-of-image marker stays
    n -= in.mgr.bytes_in_buffer;
    in.mgr.bytes_in_buffer = 0;
    if (in.data || in.fd < 0) {
        in.end = std::min<uint64_t>(in.end + n, in.size);
    } else if (in.seekable) {
        in.end = std::min(in.end + n, in.fileSize);
        if (::lseek(in.fd, in.base + off_t(in.end), SEEK_SET) < 0) {
            in.readError = errno;
            ERREXIT(cinfo, JERR_FILE_READ);
        }
    } else {
        while (n > 0 && !in.ended) {
            fillInput(cinfo);
            const uint64_t k = std::min<uint64_t>(n, in.mgr.bytes_in_buffer);
            if (!in.ended) {
                in.mgr.next_input_byte += k;
                in.mgr.bytes_in_buffer -= size_t(k);
            }
            n -= k;
        }
        return;
    }
    if (in.end >= (in.data || in.fd < 0 ? in.size : in.fileSize)) fillInput(cinfo);
}

// Reads `count` bytes at input offset `at` (for copying a marker's contents); false when it can't.
bool readAt(Input& in, uint64_t at, JOCTET* out, size_t count) {
    if (in.data || in.fd < 0) {
        if (at > in.size || count > in.size - at) return false;
        std::memcpy(out, in.data + at, count);
        return true;
    }
    return fileio::readAt(in.fd, uint64_t(in.base) + at, out, count);
}

bool openBuffer(Input& in, const void* data, size_t size) {
    in.data = static_cast<const JOCTET*>(data);
    in.size = data ? size : 0;
    return true;
}

bool openFd(Input& in, int fd) {
    in.fd = fd;
    in.block.resize(kBlock);
    struct stat st;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        in.seekable = true;
        in.base = at;
        in.fileSize = st.st_size > at ? uint64_t(st.st_size - at) : 0;
    }
    return true;
}

void attach(j_decompress_ptr cinfo, Input& in) {
    in.mgr.init_source = initSource;
    in.mgr.fill_input_buffer = fillInput;
    in.mgr.skip_input_data = skipInput;
    in.mgr.resync_to_restart = jpeg_resync_to_restart;
    in.mgr.term_source = termSource;
    in.mgr.next_input_byte = nullptr;
    in.mgr.bytes_in_buffer = 0;
    cinfo->src = &in.mgr;
}

// ------------------------------------------------------------------------------------------------
// The check.

Verdict verdictOfError(const jpeg_decompress_struct& cinfo, const Input& in) {
    const jpeg_error_mgr& err = *cinfo.err;
    if (in.readError != 0) return Verdict::Unreadable;
    if (in.end == 0 && in.ended) return Verdict::Empty;
    if (err.msg_code == JERR_NO_SOI) return Verdict::NotJpeg;
    // Bytes made up for a missing end can set off any complaint; the file is cut short.
    if (in.ended) return Verdict::Truncated;
    switch (err.msg_code) {
    case JERR_BAD_PRECISION: return Verdict::NotEightBit;
    case JERR_IMAGE_TOO_BIG: return Verdict::TooLarge;
    case JERR_SOF_UNSUPPORTED:
        switch (err.msg_parm.i[0]) {
        case 0xC3:
        case 0xC7:
        case 0xCB:
        case 0xCF: return Verdict::Lossless;
        case 0xC5:
        case 0xC6:
        case 0xCD:
        case 0xCE: return Verdict::Hierarchical;
        default: return Verdict::Damaged;
        }
    default: return Verdict::Damaged;
    }
}

// The verdict on a header libjpeg has read.
Verdict verdictOfHeader(const jpeg_decompress_struct& cinfo) {
    if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide) return Verdict::TooLarge;
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: break;
    case JCS_CMYK: return Verdict::Cmyk;
    case JCS_YCCK: return Verdict::Ycck;
    default: return Verdict::OtherColours;
    }
    return cinfo.progressive_mode || cinfo.arith_code ? Verdict::Convertible : Verdict::Sequential;
}

void frameOf(const jpeg_decompress_struct& cinfo, Header& header) {
    header.width = cinfo.image_width;
    header.height = cinfo.image_height;
    header.precision = cinfo.data_precision;
}

struct Check {
    ErrorTrap trap;
    jpeg_decompress_struct cinfo{};
    Input input;
    Header header;
};

// Everything the jump may cross lives in `check`, not in this frame.
void runCheck(Check& check) {
    installTrap(check.trap);
    check.cinfo.err = &check.trap.mgr;
    if (setjmp(check.trap.jump)) {
        frameOf(check.cinfo, check.header);
        check.header.verdict = verdictOfError(check.cinfo, check.input);
        jpeg_destroy_decompress(&check.cinfo);
        return;
    }
    jpeg_create_decompress(&check.cinfo);
    check.cinfo.mem->max_memory_to_use = kMemoryLimit;
    attach(&check.cinfo, check.input);
    jpeg_read_header(&check.cinfo, TRUE);
    frameOf(check.cinfo, check.header);
    check.header.verdict = verdictOfHeader(check.cinfo);
    jpeg_destroy_decompress(&check.cinfo);
}

// ------------------------------------------------------------------------------------------------
// The conversion.

struct Output {
    jpeg_destination_mgr mgr{};  // first: libjpeg hands back &mgr as cinfo->dest
    const Sink* sink = nullptr;
    std::vector<JOCTET> block;
    int writeError = 0;  // the errno of the sink's failure
};

Output& outputOf(j_compress_ptr cinfo) { return *reinterpret_cast<Output*>(cinfo->dest); }

// Hands a block to the sink; on its failure, jumps back with the write error.
void hand(j_compress_ptr cinfo, const JOCTET* p, size_t n) {
    Output& out = outputOf(cinfo);
    if (n == 0) return;
    errno = 0;
    if ((*out.sink)(p, n)) return;
    out.writeError = errno != 0 ? errno : EIO;
    ERREXIT(cinfo, JERR_FILE_WRITE);
}

void initDestination(j_compress_ptr cinfo) {
    Output& out = outputOf(cinfo);
    out.mgr.next_output_byte = out.block.data();
    out.mgr.free_in_buffer = out.block.size();
}

boolean emptyOutput(j_compress_ptr cinfo) {
    Output& out = outputOf(cinfo);
    hand(cinfo, out.block.data(), out.block.size());
    initDestination(cinfo);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    Output& out = outputOf(cinfo);
    hand(cinfo, out.block.data(), out.block.size() - out.mgr.free_in_buffer);
}

// Bytes straight into the output, as jpeg_write_m_byte would put them one at a time.
void put(j_compress_ptr cinfo, const JOCTET* p, size_t n) {
    Output& out = outputOf(cinfo);
    while (n > 0) {
        if (out.mgr.free_in_buffer == 0) emptyOutput(cinfo);
        const size_t k = std::min(n, out.mgr.free_in_buffer);
        std::memcpy(out.mgr.next_output_byte, p, k);
        out.mgr.next_output_byte += k;
        out.mgr.free_in_buffer -= k;
        p += k;
        n -= k;
    }
}

// A comment or application marker of the input: where its contents lie, and their first bytes.
struct Marker {
    int code;
    uint64_t offset;
    unsigned length;
    unsigned headLength;
    JOCTET head[14];

    bool startsWith(const char* tag, size_t n) const { return headLength >= n && std::memcmp(head, tag, n) == 0; }
};

struct Conversion {
    ErrorTrap trap;
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    bool targetMade = false;
    Input input;
    Output output;
    std::vector<Marker> markers;
    std::vector<JOCTET> chunk;  // a marker's contents on their way from the input to the output
    std::string error;
};

int nextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// Takes the place of libjpeg's own reading of COM and APPn markers: notes where the contents lie
// and skips them, and still tells libjpeg about a JFIF or Adobe marker, which decide the colours.
boolean noteMarker(j_decompress_ptr cinfo) {
    Input& in = inputOf(cinfo);
    Conversion& job = *static_cast<Conversion*>(cinfo->client_data);
    Marker m{};
    m.code = cinfo->unread_marker;
    int length = nextByte(cinfo) << 8;
    length += nextByte(cinfo);
    m.length = unsigned(std::max(length - 2, 0));
    m.offset = in.position();
    m.headLength = std::min<unsigned>(m.length, sizeof m.head);
    for (unsigned i = 0; i < m.headLength; ++i) m.head[i] = JOCTET(nextByte(cinfo));
    (*cinfo->src->skip_input_data)(cinfo, long(m.length - m.headLength));
    if (in.ended) return TRUE;  // its contents are not all there

    // As libjpeg's examine_app0 and examine_app14.
    if (m.code == JPEG_APP0 && m.headLength >= 14 && m.startsWith("JFIF", 5)) {
        cinfo->saw_JFIF_marker = TRUE;
        cinfo->JFIF_major_version = m.head[5];
        cinfo->JFIF_minor_version = m.head[6];
        cinfo->density_unit = m.head[7];
        cinfo->X_density = UINT16((m.head[8] << 8) + m.head[9]);
        cinfo->Y_density = UINT16((m.head[10] << 8) + m.head[11]);
    } else if (m.code == JPEG_APP0 + 14 && m.headLength >= 12 && m.startsWith("Adobe", 5)) {
        cinfo->saw_Adobe_marker = TRUE;
        cinfo->Adobe_transform = m.head[11];
    }

    bool noted = true;
    try {
        job.markers.push_back(m);
    } catch (...) {
        noted = false;
    }
    if (!noted) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    return TRUE;
}

void copyMarkers(Conversion& job) {
    jpeg_compress_struct& dst = job.target;
    std::vector<JOCTET>& chunk = job.chunk;
    for (const Marker& m : job.markers) {
        if (dst.write_JFIF_header && m.code == JPEG_APP0 && m.startsWith("JFIF", 5)) continue;
        if (dst.write_Adobe_marker && m.code == JPEG_APP0 + 14 && m.startsWith("Adobe", 5)) continue;
        jpeg_write_m_header(&dst, m.code, m.length);
        for (uint64_t done = 0; done < m.length;) {
            const size_t n = size_t(std::min<uint64_t>(m.length - done, chunk.size()));
            if (!readAt(job.input, m.offset + done, chunk.data(), n)) {
                job.input.readError = errno != 0 ? errno : EIO;
                ERREXIT(&dst, JERR_FILE_READ);
            }
            put(&dst, chunk.data(), n);
            done += n;
        }
    }
}

// Everything the jump may cross lives in `job`, made before the jump is set, not in these frames.
void runConversion(Conversion& job) {
    installTrap(job.trap);
    job.source.err = &job.trap.mgr;
    job.target.err = &job.trap.mgr;
    if (setjmp(job.trap.jump)) {
        // Both objects share the trap, so either one formats the message.
        job.error = messageOf(reinterpret_cast<j_common_ptr>(&job.source));
        if (job.targetMade) jpeg_destroy_compress(&job.target);
        jpeg_destroy_decompress(&job.source);
        return;
    }
    jpeg_create_decompress(&job.source);
    job.source.mem->max_memory_to_use = kMemoryLimit;
    job.source.client_data = &job;
    attach(&job.source, job.input);
    jpeg_set_marker_processor(&job.source, JPEG_COM, noteMarker);
    for (int n = 0; n < 16; ++n) jpeg_set_marker_processor(&job.source, JPEG_APP0 + n, noteMarker);
    jpeg_read_header(&job.source, TRUE);
    const Verdict verdict = verdictOfHeader(job.source);
    if (isRefusal(verdict)) {
        //: Add pictures' message box: the %2 of "%1 could not be converted to a baseline JPEG: %2." (the box sizes
        //: itself). Continues a sentence after a colon; a full stop follows.
        job.error = QCoreApplication::translate("SkinJpeg", "the picture is one the game can't read").toStdString();
        jpeg_destroy_decompress(&job.source);
        return;
    }
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&job.source);

    jpeg_create_compress(&job.target);
    job.targetMade = true;
    job.output.mgr.init_destination = initDestination;
    job.output.mgr.empty_output_buffer = emptyOutput;
    job.output.mgr.term_destination = termDestination;
    job.target.dest = &job.output.mgr;
    jpeg_copy_critical_parameters(&job.source, &job.target);
    job.target.arith_code = FALSE;
    job.target.optimize_coding = TRUE;
    job.target.progressive_mode = FALSE;
    job.target.restart_interval = 0;
    jpeg_write_coefficients(&job.target, coefficients);
    copyMarkers(job);
    jpeg_finish_compress(&job.target);
    jpeg_finish_decompress(&job.source);
    jpeg_destroy_compress(&job.target);
    jpeg_destroy_decompress(&job.source);
}

Result<void> convert(Conversion& job, const Sink& out) {
    job.output.sink = &out;
    job.output.block.resize(kBlock);
    job.chunk.resize(kBlock);
    runConversion(job);
    if (job.error.empty()) return {};
    const int systemError = job.output.writeError != 0 ? job.output.writeError : job.input.readError;
    return failed(QString::fromStdString(job.error), systemError);
}

}  // namespace

Header inspect(const void* data, size_t size) {
    Check check;
    openBuffer(check.input, data, size);
    runCheck(check);
    return check.header;
}

Header inspectFd(int fd) {
    Check check;
    openFd(check.input, fd);
    runCheck(check);
    return check.header;
}

Header inspectFile(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Header{};
    const Header header = inspectFd(fd);
    ::close(fd);
    return header;
}

Result<void> writeBaseline(int inFd, const Sink& out) {
    Conversion job;
    openFd(job.input, inFd);
    if (!job.input.seekable) return failed(QStringLiteral("the input is not a regular file"), ESPIPE);
    return convert(job, out);
}

Result<void> writeBaseline(const void* data, size_t size, const Sink& out) {
    Conversion job;
    openBuffer(job.input, data, size);
    return convert(job, out);
}

}  // namespace JpegFile
