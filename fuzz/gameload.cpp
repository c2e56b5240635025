// Fuzz target: the load of the game's files as a whole, as both windows ask the game service for it
// (GameService::loadNow): the fuzzer's bytes as the one pak of a game folder's baseq3, its directory
// read, the railgun's model, every shader script and the pictures its surfaces draw read and decoded,
// the verdict on the tool's package and the game's own texture. Besides crashes, leaks and hangs, a
// failure is:
//  - the load's budget passed: more read than LoadBudget::kMaxRead, more pixels decoded than
//    kMaxPixelBytes, or decoded pictures that together hold more than that;
//  - the process's peak memory over the load past kMaxHeld above what it held before (the peak is
//    started afresh for each input: /proc/self/clear_refs);
//  - a refusal without its reason in words, a surface's picture with neither pixels nor a problem;
//  - a picture decoded twice in one load: two stages that load the same file holding two copies; its
//    copy for the view larger than the view draws it, or than a quarter of it.
#include "fuzzsupport.h"
#include "game/gameservice.h"
#include "game/loadbudget.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>

namespace {

// What a load may add to the process's peak memory: what its budget lets it read, each byte held at
// most twice at once (the shader scripts as read and joined into one text; a picture's file and, beside
// it, the pixels it decodes into), the pixels the budget lets it decode, with a quarter more for their
// copies the size the 3D view draws them, and 64 MiB for the rest (the pak's directory, the model's
// arrays, the scripts' index beyond what the budget counted, the readers' buffers, the allocator's and
// the sanitizers' own). The engine holds what it reads once in its hunk, and each picture's pixels once
// while it uploads them.
constexpr long kMaxHeldKiB = long(
    (2 * LoadBudget::kMaxRead + LoadBudget::kMaxPixelBytes + LoadBudget::kMaxPixelBytes / 4 + (64ull << 20)) >> 10);

std::string g_game;

long statusKiB(const char* field) {
    std::string status;
    if (!fuzz::readFile("/proc/self/status", status)) return -1;
    const size_t at = status.find(field);
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + std::strlen(field));
}

// Starts the process's peak resident memory afresh at what it holds now.
void resetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "5", 1);
    ::close(fd);
}

void checkPictures(const GameModel::Model& model) {
    // Every picture of the load by the file it loaded: one image each, shared by every stage.
    std::map<std::pair<QString, QString>, const uchar*> pixelsOf;
    std::set<const uchar*> images;
    uint64_t held = 0;
    for (const GameModel::Surface& surface : model.surfaces)
        for (const GameModel::Stage& stage : surface.stages) {
            const GameModel::PicturePtr& picture = stage.picture;
            if (!picture) continue;
            if (picture->image.isNull()) {
                if (!picture->isSkin && picture->problem.isEmpty())
                    fuzz::fail("the picture %s has neither pixels nor a problem", qPrintable(picture->asked));
                continue;
            }
            const uchar* bits = picture->image.constBits();
            const auto [known, added] = pixelsOf.emplace(std::make_pair(picture->from, picture->loaded), bits);
            if (!added && known->second != bits)
                fuzz::fail("%s in %s is decoded twice", qPrintable(picture->loaded), qPrintable(picture->from));
            if (images.insert(bits).second) held += uint64_t(picture->image.sizeInBytes());
            const QImage& small = picture->forView;
            if (!small.isNull() && (small.width() > GameModel::kViewSide || small.height() > GameModel::kViewSide ||
                                    small.sizeInBytes() * 4 > picture->image.sizeInBytes()))
                fuzz::fail("%s is made %d x %d for the view", qPrintable(picture->loaded), small.width(), small.height());
        }
    if (held > LoadBudget::kMaxPixelBytes) fuzz::fail("the decoded pictures hold %llu bytes", (unsigned long long)held);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's image plugins are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    // A game folder with baseq3 alone, and a home and a prefix of the target's own, so nothing of the
    // machine's own games is on the search path.
    const std::string scratch = fuzz::scratchFolder("gameload");
    g_game = scratch + "/game";
    for (const std::string& folder : {g_game, g_game + "/baseq3", scratch + "/home", scratch + "/prefix"})
        if (::mkdir(folder.c_str(), 0755) != 0) fuzz::fail("can't make %s", folder.c_str());
    ::setenv("HOME", (scratch + "/home").c_str(), 1);
    ::setenv("WINEPREFIX", (scratch + "/prefix").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::writeFile(g_game + "/baseq3/pak0.pk3", data, size)) fuzz::fail("can't write the pak");
    resetPeak();
    const long before = statusKiB("VmRSS:");
    GameService::LoadPtr load = GameService::loadNow(QString::fromStdString(g_game), GameModel::Pictures::Decoded);
    const long grew = statusKiB("VmHWM:") - before;

    if (load->bytesRead > LoadBudget::kMaxRead)
        fuzz::fail("the load read %llu bytes", (unsigned long long)load->bytesRead);
    if (load->pixelBytes > LoadBudget::kMaxPixelBytes)
        fuzz::fail("the load decoded %llu bytes of pixels", (unsigned long long)load->pixelBytes);
    if (before > 0 && grew > kMaxHeldKiB) fuzz::fail("the load took %ld KiB more at its peak", grew);
    if (load->model) {
        checkPictures(*load->model);
    } else if (load->model.failure().sentence.isEmpty()) {
        fuzz::fail("the railgun refused without a reason");
    }
    if (!load->ownTexture && load->ownTexture.failure().sentence.isEmpty())
        fuzz::fail("the game's own texture refused without a reason");
    if (std::getenv("SVRAIL_FUZZ_VERBOSE"))
        std::fprintf(stderr, "  read %llu, pixels %llu, peak +%ld KiB: %s\n", (unsigned long long)load->bytesRead,
                     (unsigned long long)load->pixelBytes, grew,
                     load->model ? "the railgun" : qPrintable(load->model.failure().sentence));
    return 0;
}
