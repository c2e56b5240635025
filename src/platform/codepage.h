// Text crossing into 8-bit interfaces: the system code page, Windows-1252, both ways.
#pragma once
#include <QByteArray>
#include <QString>

namespace rt {

// Each character as its Windows-1252 byte; a character the code page lacks becomes '?'.
QByteArray toAnsi(const QString& text);
// Each byte as the character it codes in Windows-1252 (the five unassigned bytes map to U+0081...).
QString fromAnsi(const char* bytes, qsizetype length);
inline QString fromAnsi(const QByteArray& bytes) { return fromAnsi(bytes.constData(), bytes.size()); }

}  // namespace rt
