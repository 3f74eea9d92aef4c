/*
 * Finds the shared object inside a bundle, loads it and runs the module's entry and exit calls in
 * their required order. load fills a Module step by step: handle, exports, ModuleEntry, then the
 * factory. The destructor reads the same fields to undo just the steps that were reached, in
 * reverse, so load can throw at any point without cleaning up itself.
 */
#include "tools/vistrel-host/Module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <system_error>

#include "tools/vistrel-host/HostError.h"

namespace vistrel::host {

namespace fs = std::filesystem;

namespace {
#ifdef VISTREL_KEEP_MODULES_MAPPED
// Sanitizer builds: libraries the module pulls in (pixman, say) keep tables for the life of the
// process; unmapped at dlclose they would read as leaks, so the object stays mapped. ModuleExit and
// dlclose still run as in any other build.
constexpr int kOpenMode = RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE;
#else
// RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded later.
constexpr int kOpenMode = RTLD_LAZY | RTLD_LOCAL;
#endif
}  // namespace

std::filesystem::path Module::sharedObjectPath(const fs::path& bundlePath) {
  utsname machine{};
  const std::string arch = uname(&machine) == 0 ? machine.machine : "x86_64";
  fs::path bundle = bundlePath;
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // "X.vst3/" names the same bundle
  // On x86_64, "/a/X.vst3" gives "/a/X.vst3/Contents/x86_64-linux/X.so".
  return bundle / "Contents" / (arch + "-linux") / (bundle.stem().string() + ".so");
}

std::filesystem::path Module::defaultBundlePath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    throw HostError("HOME is not set; name the bundle with --bundle PATH");
  return fs::path(home) / ".vst3" / "Vistrel.vst3";
}

std::shared_ptr<Module> Module::load(const fs::path& bundlePath) {
  std::error_code error;
  // The error_code overloads do not throw filesystem_error for a failed lookup, so the user gets a
  // HostError instead.
  if (!fs::is_directory(bundlePath, error)) throw HostError("no VST3 bundle at " + bundlePath.string());
  // An absolute path contains a slash, which makes dlopen open that very file rather than search
  // the library path.
  const fs::path object = fs::absolute(sharedObjectPath(bundlePath), error);
  if (error || !fs::is_regular_file(object, error)) {
    throw HostError("the bundle " + bundlePath.string() + " has no module " + object.string());
  }

  // The constructor is private, so make_shared cannot reach it. From here on, a throw runs ~Module
  // on what has been filled in.
  std::shared_ptr<Module> module(new Module());
  module->bundle = bundlePath;
  module->handle = dlopen(object.c_str(), kOpenMode);
  if (module->handle == nullptr) {
    // dlerror clears its message when read, so it is called once and the answer kept.
    const char* why = dlerror();
    throw HostError("cannot load " + object.string() + ": " + (why ? why : "unknown error"));
  }

  using ModuleEntryProc = bool (*)(void*);
  auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(module->handle, "ModuleEntry"));
  module->moduleExit = reinterpret_cast<ModuleExitProc>(dlsym(module->handle, "ModuleExit"));
  module->getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module->handle, "GetPluginFactory"));
  if (entry == nullptr || module->moduleExit == nullptr || module->getFactory == nullptr) {
    throw HostError(object.string() + " lacks one of the exports ModuleEntry, ModuleExit, GetPluginFactory");
  }
  if (!entry(module->handle)) throw HostError("ModuleEntry of " + object.string() + " refused to load");
  // Set only after ModuleEntry succeeds; a module that refused gets dlclose but no ModuleExit.
  module->entered = true;

  module->pluginFactory = module->getPluginFactory();
  if (!module->pluginFactory)
    throw HostError("GetPluginFactory of " + object.string() + " returned no factory");
  return module;
}

InterfacePtr<Steinberg::IPluginFactory> Module::getPluginFactory() const {
  return InterfacePtr<Steinberg::IPluginFactory>::adopt(getFactory());
}

Module::~Module() {
  // The factory's code lies in the shared object, so its reference must go before ModuleExit and
  // dlclose. Left to the member's own destructor, the release would come after the unmapping.
  pluginFactory.reset();
  if (entered) moduleExit();
  if (handle) dlclose(handle);
}

}  // namespace vistrel::host
