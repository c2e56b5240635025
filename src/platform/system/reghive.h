// The registry's hive files in the prefix: system.reg (HKEY_LOCAL_MACHINE) and user.reg
// (HKEY_CURRENT_USER), read through a cache and changed under a lock with an atomic replace.
// Safe to call from several threads and several processes.
#pragma once
#include "platform/system/regtext.h"

#include <QString>

#include <functional>
#include <memory>

namespace reghive {

enum class File { Machine, User };

// The file's host path in the prefix of the moment.
QString path(File file);

// The file's document as the file now holds it; kept and handed out again while the file is
// unchanged (the same file, size and modification time). A missing or unreadable file is an empty
// hive. The document holds the file's bytes and a small table over them (see regtext.h).
std::shared_ptr<const regtext::Doc> load(File file);
// The same for a hive file named by its host path (path() of the moment). Called ahead of use on
// another thread, it reads a large registry into the cache while the caller goes on.
std::shared_ptr<const regtext::Doc> loadFile(const QString& hostPath);
// Whether loadFile would answer at once: the cache holds the file as it now is, or there is no file.
bool isCached(const QString& hostPath);

// The user's SID as user.reg names it, or the one a new user.reg gets.
QString userSid();

// Changes the file under its lock: reads it again (a missing or empty one starts as an empty hive),
// lets `change` edit the document and writes the result back atomically; a file that is a link
// stays one (the file it points to is replaced). When the file, compared block by block, holds
// exactly what the cached document is written as, a copy of that document is edited instead of the
// file being parsed again; the document written is cached for the file written. A non-zero result of `change` leaves the file
// alone and is returned. 5 (ERROR_ACCESS_DENIED) when the file can't be read or written or has no
// owner write bit, the prefix folder can't be made, or Wine is running on the prefix (see
// wineserver.h).
LONG edit(File file, const std::function<LONG(regtext::Doc&)>& change);

}  // namespace reghive
