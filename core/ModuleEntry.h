#pragma once
// The module's load and unload entries as Linux hosts call them, and what they record: the module's
// own path, from which the plug-in finds its bundle's resources.

#include <string>

namespace qf::Vistrel {

// The module-load hook ModuleEntry runs; true. [the host's loading thread]
bool InitModule();
// The module-unload hook ModuleExit runs; true. [the host's loading thread]
bool DeinitModule();

// Returns the bundle's Contents/Resources folder, found from the module's path; empty while the
// module has not been entered (code linked into a program rather than loaded). [any thread]
std::string resourcesFolder();

}  // namespace qf::Vistrel

// Called by the host right after it loads the module, possibly more than once: records the module's
// path on the first call and returns the module-load hook's result. [the host's loading thread]
extern "C" __attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
// Called by the host before it unloads the module, once per ModuleEntry: returns the module-unload
// hook's result; the path is forgotten with the last call. [the host's loading thread]
extern "C" __attribute__((visibility("default"))) bool ModuleExit();
