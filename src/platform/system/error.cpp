// The run time's error object, its numbers and their texts.
#include "platform/system/error.h"

#include <QCoreApplication>

#include <cerrno>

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

[[noreturn]] void raiseFileSystemError(int error) { raise(fileSystemError(error)); }

int32_t fileSystemError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case EIO:
    case ENOSPC:
    case EDQUOT: return err::DeviceIoError;
    default: return err::PathFileAccessError;
    }
}

QString errorDescription(int32_t number) {
    // The texts as the run time words them, in the player's language: a message box shows them after the
    // number ("53 File not found"), and the skin application's report is the same line.
    struct Text {
        int32_t number;
        const char* text;
    };
    static constexpr Text kTexts[] = {
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::InvalidProcedureCall, QT_TRANSLATE_NOOP("rt", "Invalid procedure call or argument")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::Overflow, QT_TRANSLATE_NOOP("rt", "Overflow")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::SubscriptOutOfRange, QT_TRANSLATE_NOOP("rt", "Subscript out of range")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::ErrorInLoadingDll, QT_TRANSLATE_NOOP("rt", "Error in loading DLL")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::BadFileNameOrNumber, QT_TRANSLATE_NOOP("rt", "Bad file name or number")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::FileNotFound, QT_TRANSLATE_NOOP("rt", "File not found")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::DeviceIoError, QT_TRANSLATE_NOOP("rt", "Device I/O error")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::FileAlreadyExists, QT_TRANSLATE_NOOP("rt", "File already exists")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::PermissionDenied, QT_TRANSLATE_NOOP("rt", "Permission denied")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::PathFileAccessError, QT_TRANSLATE_NOOP("rt", "Path/File access error")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::PathNotFound, QT_TRANSLATE_NOOP("rt", "Path not found")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::CantCreateObject, QT_TRANSLATE_NOOP("rt", "ActiveX component can't create object")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::DoesntSupportMethod, QT_TRANSLATE_NOOP("rt", "Object doesn't support this property or method")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::DllFunctionNotFound, QT_TRANSLATE_NOOP("rt", "Specified DLL function not found")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::KeyAlreadyAssociated,
         QT_TRANSLATE_NOOP("rt", "This key is already associated with an element of this collection")},
        //: A run-time error, after its number in a message box ("53 File not found"); the box sizes itself.
        {err::InvalidPicture, QT_TRANSLATE_NOOP("rt", "Invalid picture")},
    };
    for (const Text& t : kTexts)
        if (t.number == number) return QCoreApplication::translate("rt", t.text);
    //: A run-time error of a number of the program's own, after the number in a message box.
    return QCoreApplication::translate("rt", "Application-defined or object-defined error");
}

}  // namespace rt
