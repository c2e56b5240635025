// The archive libraries and the program's modules: dlopen from the program folder at first use, kept
// loaded, dlsym per entry.
#include "platform/system/library.h"
#include "platform/system/codepage.h"
#include "platform/system/error.h"
#include "platform/system/program.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

namespace rt {
namespace {

struct DlClose {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, DlClose>;

// Keyed by full path, so a program folder changed by a test loads its own copy.
std::map<std::string, LibraryHandle>& loadedLibraries() {
    static std::map<std::string, LibraryHandle> libraries;
    return libraries;
}

}  // namespace

void* dllEntry(const QString& fileName, const char* entryPoint) {
    const std::string path = hostText(appPath() + QLatin1Char('/') + fileName);
    auto& libraries = loadedLibraries();
    auto it = libraries.find(path);
    if (it == libraries.end()) {
        LibraryHandle handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!handle)
            raise(err::ErrorInLoadingDll, QString(),
                  //: After the error's number in a message box; %1 is the library's file name (SVSkin1.dll).
                  QCoreApplication::translate("rt", "Error in loading DLL %1").arg(fileName));
        it = libraries.emplace(path, std::move(handle)).first;
    }
    void* address = ::dlsym(it->second.get(), entryPoint);
    if (!address)
        raise(err::DllFunctionNotFound, QString(),
              //: After the error's number in a message box; %1 is the function's name, %2 the library's file.
              QCoreApplication::translate("rt", "Specified DLL function not found: %1 in %2")
                  .arg(QLatin1String(entryPoint), fileName));
    return address;
}

void* moduleEntry(const QString& fileName, const char* entryPoint, QString* why) {
    const QString folder = appPath();
    const QString path = folder + QLatin1Char('/') + fileName;
    const std::string file = toUtf8(path).toStdString();
    // Never closed, so kept apart from the libraries a test forgets.
    static std::map<std::string, void*> modules;
    auto it = modules.find(file);
    if (it == modules.end()) {
        if (::access(file.c_str(), F_OK) != 0) {
            //: Why the 3D view can't be shown: the preview's tool tip and a tip at the pointer (sizes itself);
            //: %1 is the module's file (svrail-view.so), %2 the program folder.
            if (why)
                *why = QCoreApplication::translate("rt", "%1 is missing from the program folder %2.")
                           .arg(fileName, folder);
            return nullptr;
        }
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror() names the path first; the reason after it is what the player can act on.
            QString reason = fromUtf8(QByteArray(::dlerror()));
            if (reason.startsWith(path + QStringLiteral(": "))) reason.remove(0, path.size() + 2);
            //: Why the 3D view can't be shown (tool tip, sizes itself); %1 the module's file, %2 the program
            //: folder, %3 the system's reason (English).
            if (why)
                *why = QCoreApplication::translate("rt", "%1 could not be loaded from %2: %3.")
                           .arg(fileName, folder, reason);
            return nullptr;
        }
        it = modules.emplace(file, handle).first;
    }
    void* address = ::dlsym(it->second, entryPoint);
    if (!address && why)
        //: Why the 3D view can't be shown (tool tip, sizes itself); %1 the module's file, %2 the program
        //: folder, %3 the name of the function it lacks.
        *why = QCoreApplication::translate("rt",
                                           "%1 in %2 is not the module the program expects: it has no entry point %3.")
                   .arg(fileName, folder, QLatin1String(entryPoint));
    return address;
}

void unloadLibrariesForTesting() { loadedLibraries().clear(); }

}  // namespace rt
