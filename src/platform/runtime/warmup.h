// Start-up work done ahead on the machine's second core, so the first window is mapped sooner.
// Before the application object exists, the system's font configuration is read while Qt connects
// to the display; once it exists, the main window's pictures are decoded and Qt's list of fonts is
// filled while the start-up check builds its window.
#pragma once
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace rt {

// The first part. Called once, at the start of main, before the application object is made.
void warmUpBeforeApplication();

// The second part, for as long as it lives: made right after the application object, and gone
// before it (its thread is joined then).
class WarmUp {
public:
    explicit WarmUp(const QStringList& pictures);
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;
};

// A picture as a pixmap: the one decoded ahead when WarmUp was given its path (the first time it is
// asked for), else read now, as QPixmap(path) reads it. Paths are Qt's (":/name" for the
// compiled-in pictures), not DOS paths as for LoadPicture.
QPixmap resourcePicture(const QString& path);

}  // namespace rt
