// The run time's error object, its numbers and their texts.
#include "platform/system/error.h"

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
    switch (number) {
    case err::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow: return QStringLiteral("Overflow");
    case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case err::ErrorInLoadingDll: return QStringLiteral("Error in loading DLL");
    case err::BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case err::FileNotFound: return QStringLiteral("File not found");
    case err::DeviceIoError: return QStringLiteral("Device I/O error");
    case err::FileAlreadyExists: return QStringLiteral("File already exists");
    case err::PermissionDenied: return QStringLiteral("Permission denied");
    case err::PathFileAccessError: return QStringLiteral("Path/File access error");
    case err::PathNotFound: return QStringLiteral("Path not found");
    case err::CantCreateObject: return QStringLiteral("ActiveX component can't create object");
    case err::DoesntSupportMethod: return QStringLiteral("Object doesn't support this property or method");
    case err::DllFunctionNotFound: return QStringLiteral("Specified DLL function not found");
    case err::KeyAlreadyAssociated:
        return QStringLiteral("This key is already associated with an element of this collection");
    case err::InvalidPicture: return QStringLiteral("Invalid picture");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

}  // namespace rt
