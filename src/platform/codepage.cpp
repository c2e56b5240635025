// Text crossing into 8-bit interfaces, over the Windows-1252 tables the archive libraries share.
#include "codepage.h"
#include "dospath.h"

namespace rt {

QByteArray toAnsi(const QString& text) {
    // A character outside the BMP is one character: toUtf8 keeps its pair together, so it gives one '?'.
    const QByteArray utf8 = text.toUtf8();
    const std::string ansi = dospath::utf8ToCp1252(std::string_view(utf8.constData(), size_t(utf8.size())));
    return QByteArray(ansi.data(), qsizetype(ansi.size()));
}

QString fromAnsi(const char* bytes, qsizetype length) {
    if (!bytes || length <= 0) return QString();
    const std::string utf8 = dospath::cp1252ToUtf8(std::string_view(bytes, size_t(length)));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

}  // namespace rt
