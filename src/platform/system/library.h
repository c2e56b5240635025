// The archive libraries and the program's own modules, loaded from the program folder at first use and
// kept loaded.
#pragma once
#include <QString>

namespace rt {

// The address of `entryPoint` in the library `fileName` of the program folder, loading the library
// at first use. Error 48 "Error in loading DLL SVSkin1.dll" (the library's name) when it is missing or
// can't be loaded, 453 "Specified DLL function not found: ZpInit in SVSkin1.dll" when it has no such
// entry point.
void* dllEntry(const QString& fileName, const char* entryPoint);
// The same for a module of the program's own (svrail-view.so), with no run-time error: null when the
// file is missing, can't be loaded or has no such entry point, with why in `why`, a sentence that names
// the file and the folder ("svrail-view.so could not be loaded from /opt/svrail: libQt6OpenGL.so.6:
// cannot open shared object file"). A module is never unloaded: the objects it made may outlive any
// caller's interest in it.
void* moduleEntry(const QString& fileName, const char* entryPoint, QString* why);
// Forgets every loaded library, so a test can load another from another program folder.
void unloadLibrariesForTesting();

}  // namespace rt
