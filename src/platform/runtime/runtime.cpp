// The run time's windowless half: the error object, pending events and the program folder. It needs
// Qt Core only, so a program without a window (a command, a benchmark driver) can use the file
// services and the archive libraries without loading the GUI stack. The boxes live in boxes.cpp,
// the mouse pointer and twips in screen.cpp.
#include "platform/runtime/runtime.h"

#include "platform/win32/codepage.h"

#include <unistd.h>

#include <QCoreApplication>

namespace rt {

Error::Error(int32_t number, QString source, QString description)
    : m_number(number),
      m_source(std::move(source)),
      m_description(std::move(description)),
      m_what((QString::number(number) + QLatin1Char(' ') + m_description).toUtf8()) {}

Error Error::withSource(const QString& source) const { return Error(m_number, source, m_description); }

void raise(int32_t number, const QString& source, const QString& description) {
    throw Error(number, source, description.isEmpty() ? errorDescription(number) : description);
}

QString errorDescription(int32_t number) {
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 48: return QStringLiteral("Error in loading DLL");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 453: return QStringLiteral("Specified DLL function not found");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

namespace {

QString& appPathOverride() {
    static QString path;
    return path;
}

}  // namespace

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
