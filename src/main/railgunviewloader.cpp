// The 3D view's module, loaded from the program folder at the first view asked for, and what the
// program bounds of the renderer it draws with.
#include "main/railgunviewapi.h"

#include "platform/runtime/controls.h"
#include "platform/system/library.h"

#include <QByteArray>
#include <QWidget>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// Mesa's software renderer, llvmpipe, draws with a thread a processor (up to 16); the view's square of
// a few hundred pixels needs few of them (30 frames a second at scale 2 with two: bench/results.md).
constexpr int kRendererThreads = 2;
// glibc gives each thread that allocates an arena of its own, up to eight a processor, and each
// arena reserves 64 MiB of address space: 30 threads of a renderer pass a 2 GiB address space.
constexpr int kArenas = 2;
// glibc serves a block this large or larger from a mapping of its own, given back when the block is
// freed. Left to itself it raises that line to the largest such block freed (up to 32 MiB), so the
// pictures, textures and shaders a view is made with, once freed, keep the heap that large: fixed, the
// view's peak is 2.5 MiB lower (bench/results.md, view memory). 128 KiB is glibc's own starting line.
constexpr int kMmapThreshold = 128 * 1024;

}  // namespace

void boundRendererThreads() {
    // What the player set is kept.
    if (!std::getenv("LP_NUM_THREADS")) ::setenv("LP_NUM_THREADS", QByteArray::number(kRendererThreads).constData(), 1);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!std::getenv("MALLOC_ARENA_MAX") && !(tunables && std::strstr(tunables, "glibc.malloc.arena_max")))
        ::mallopt(M_ARENA_MAX, kArenas);
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_") && !(tunables && std::strstr(tunables, "glibc.malloc.mmap_threshold")))
        ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

RailgunViewApi* loadRailgunView(QWidget* parent, QString* why) {
    QString reason;
    auto create = reinterpret_cast<CreateRailgunViewFunction>(
        rt::moduleEntry(QLatin1String(kRailgunViewModule), kCreateRailgunViewEntry, &reason));
    RailgunViewApi* view = create ? create(parent, &reason) : nullptr;
    if (!view) {
        if (why) *why = reason;
        return nullptr;
    }
    // The module has no part of the run time: the view's note takes the labels' font from here.
    view->widget()->setFont(rt::layoutFont(8.25, true));
    return view;
}
