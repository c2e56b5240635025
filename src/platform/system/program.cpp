// The running program: its folder and its pending events.
#include "platform/system/program.h"

#include "platform/system/codepage.h"

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>

namespace rt {

namespace {

QString& appPathOverride() {
    static QString path;
    return path;
}

}  // namespace

QString appTitle() {
    //: The program's name, the title of every message box, input box and file dialog given no title of its own:
    //: a name, kept as it is unless your players know it by another spelling.
    return QCoreApplication::translate("rt", "SV Rail Vevevoz");
}

void DoEvents() { QCoreApplication::processEvents(); }

QString appPath() {
    if (!appPathOverride().isEmpty()) return appPathOverride();
    static const QString real = [] {
        // Read as bytes, so a folder whose name isn't UTF-8 still names itself (codepage.h).
        QByteArray exe(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
        exe.truncate(n > 0 ? n : 0);
        const qsizetype slash = exe.lastIndexOf('/');
        return slash > 0 ? fromUtf8(exe.left(slash)) : QStringLiteral("/");
    }();
    return real;
}

void setAppPathForTesting(const QString& path) { appPathOverride() = path; }

}  // namespace rt
