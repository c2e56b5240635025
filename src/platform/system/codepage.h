// Text crossing into 8-bit interfaces. The program's 8-bit code page is UTF-8, as a Windows program's
// whose ANSI code page is 65001, so every host path, file name and registry text passes unchanged.
#pragma once
#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace rt {

// A text as UTF-8 bytes. A low surrogate U+DC80..U+DCFF standing alone is the byte 0x80..0xFF that
// fromUtf8 kept (see there); any other lone surrogate becomes its three-byte form (ED A0 80 for
// U+D800), which no valid UTF-8 holds, so it can never name another existing file.
QByteArray toUtf8(const QString& text);
// UTF-8 bytes as text. A byte that is not part of a valid sequence (a stray continuation byte, an
// overlong or cut-off sequence, an encoded surrogate, a byte that is never valid) is kept as the lone
// low surrogate U+DC00 + byte, so toUtf8(fromUtf8(bytes)) == bytes for any bytes: a host name that
// isn't UTF-8 still names itself, and no other file.
QString fromUtf8(const char* bytes, qsizetype length);
inline QString fromUtf8(const QByteArray& bytes) { return fromUtf8(bytes.constData(), bytes.size()); }
// The same as std::string, for the host's POSIX calls, and back: the one conversion between the
// program's text and a host path or name.
inline std::string hostText(const QString& text) { return toUtf8(text).toStdString(); }
inline QString fromHostText(std::string_view bytes) { return fromUtf8(bytes.data(), qsizetype(bytes.size())); }
// Whether the bytes are valid UTF-8 through and through (nothing that fromUtf8 would keep as a byte).
bool isValidUtf8(const QByteArray& bytes);

}  // namespace rt
