// The archive libraries, loaded from the program folder at first use and kept loaded.
#pragma once
#include <QString>

namespace rt {

// The address of `entryPoint` in the library `fileName` of the program folder, loading the library
// at first use. Error 48 "Error in loading DLL SVSkin1.dll" (the library's name) when it is missing or
// can't be loaded, 453 "Specified DLL function not found: ZpInit in SVSkin1.dll" when it has no such
// entry point.
void* dllEntry(const QString& fileName, const char* entryPoint);
// Forgets every loaded library, so a test can load another from another program folder.
void unloadLibrariesForTesting();

}  // namespace rt
