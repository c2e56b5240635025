// The run time's error object and its numbers: raised errors travel as rt::Error and are caught by the
// event handler that reports them. Qt Core only.
#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

namespace rt {

// The run time's error object. Raised errors travel as this exception and are caught by the event
// handler that reports them.
class Error : public std::exception {
public:
    Error(int32_t number, QString source, QString description);
    int32_t number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    // The same number and description under a new source: what a method that catches and
    // raises again hands its caller.
    Error withSource(const QString& source) const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// The run time's error numbers that this program raises, by the run time's own names.
namespace err {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t ErrorInLoadingDll = 48;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t DeviceIoError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t CantCreateObject = 429;
inline constexpr int32_t DoesntSupportMethod = 438;
inline constexpr int32_t DllFunctionNotFound = 453;
inline constexpr int32_t KeyAlreadyAssociated = 457;
inline constexpr int32_t InvalidPicture = 481;
}  // namespace err

// The run time's number for a refusal of the file system (an errno value): 70 "Permission denied"
// where access was refused (EACCES, EPERM, a read-only file system), 57 "Device I/O error" where the
// device failed or is full (EIO, ENOSPC, EDQUOT), 75 "Path/File access error" for any other.
int32_t fileSystemError(int error);

// Raises error `number`; an empty description takes the run time's own text for the number.
[[noreturn]] void raise(int32_t number, const QString& source = QString(), const QString& description = QString());
// Raises fileSystemError(error) with the run time's text.
[[noreturn]] void raiseFileSystemError(int error);
// The run time's text for its error numbers (those of rt::err);
// "Application-defined or object-defined error" for any other.
QString errorDescription(int32_t number);

constexpr int32_t vbObjectError = -2147221504;

}  // namespace rt
