// Start-up work done ahead on a second thread: fonts and the main window's pictures.
#include "platform/runtime/warmup.h"

#include "platform/runtime/programfonts.h"
#include "platform/runtime/runtime.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace rt {

namespace {

struct Ahead {
    std::thread fontConfig;  // before the application object: fontconfig only, no Qt
    std::thread worker;      // after it: the pictures, then the font list
    std::shared_future<void> picturesDecoded;
    QHash<QString, QImage> pictures;  // the worker's until picturesDecoded, the main thread's after

    static void join(std::thread& thread) {
        if (thread.joinable()) thread.join();
    }
    ~Ahead() {
        join(fontConfig);
        join(worker);
    }
};

Ahead& ahead() {
    static Ahead state;
    return state;
}

}  // namespace

void warmUpBeforeApplication() {
    Ahead& state = ahead();
    if (state.fontConfig.joinable()) return;
    // Qt's own FcInit later finds it loaded, with the program folder's fonts when the system lacks
    // the layout's.
    state.fontConfig = std::thread([] {
        FcInit();
        addProgramFontsIfMissing(appPath());
    });
}

WarmUp::WarmUp(const QStringList& pictures) {
    Ahead& state = ahead();
    Ahead::join(state.fontConfig);
    if (state.worker.joinable()) return;
    // Qt's accessibility connects to the session bus at the first widget with text; where no bus
    // is known, libdbus forks a child to look for one, and a child forked while another thread
    // holds a lock (an allocator's, the loader's) can hang before its exec, and the program with
    // it. So the connection is made here, before the second thread starts, and not during its work.
    QAccessible::isActive();
    std::promise<void> decoded;
    state.picturesDecoded = decoded.get_future().share();
    state.worker = std::thread([&state, pictures, decoded = std::move(decoded)]() mutable {
        for (const QString& path : pictures) {
            QImage image;
            // A picture that can't be read is left to resourcePicture, which fails the usual way.
            if (QImageReader(path).read(&image)) state.pictures.insert(path, image);
        }
        decoded.set_value();
        // QFontDatabase is thread-safe: a font lookup on the main thread waits for the list.
        QFontDatabase::families();
    });
}

WarmUp::~WarmUp() { Ahead::join(ahead().worker); }

QPixmap resourcePicture(const QString& path) {
    Ahead& state = ahead();
    if (state.picturesDecoded.valid()) state.picturesDecoded.wait();
    const auto found = state.pictures.constFind(path);
    if (found == state.pictures.constEnd()) return QPixmap(path);
    const QPixmap picture = QPixmap::fromImage(*found);
    state.pictures.erase(found);
    return picture;
}

}  // namespace rt
