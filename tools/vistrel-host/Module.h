#pragma once
// A loaded VST3 bundle: the shared object opened with dlopen, its ModuleEntry run, and the factory
// it hands out. Shared by every plug-in instance made from it, so the code stays loaded until the
// last instance is gone; then the factory is released, ModuleExit runs and the object is closed.

#include <filesystem>
#include <memory>

#include "platform/vst3/IPluginFactory.h"
#include "tools/vistrel-host/InterfacePtr.h"

namespace vistrel::host {

class Module {
 public:
  // Loads the bundle at `bundlePath` (NAME.vst3); throws HostError with a message for the user when
  // the bundle, its shared object or an entry point is missing or the module refuses to load.
  // [main thread]
  static std::shared_ptr<Module> load(const std::filesystem::path& bundlePath);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Returns the shared object inside a bundle: Contents/<machine>-linux/NAME.so.
  static std::filesystem::path sharedObjectPath(const std::filesystem::path& bundlePath);
  // Returns the bundle hosts install for the user: ~/.vst3/Vistrel.vst3; throws HostError without HOME.
  static std::filesystem::path defaultBundlePath();

  // The factory fetched at load, kept for the module's life. [main thread]
  Steinberg::IPluginFactory* factory() const { return pluginFactory.get(); }
  // Calls the module's GetPluginFactory again; the result carries its own reference. [main thread]
  InterfacePtr<Steinberg::IPluginFactory> getPluginFactory() const;
  const std::filesystem::path& bundlePath() const { return bundle; }

 private:
  using GetFactoryProc = Steinberg::IPluginFactory* (*)();
  using ModuleExitProc = bool (*)();

  Module() = default;

  std::filesystem::path bundle;
  void* handle = nullptr;
  GetFactoryProc getFactory = nullptr;
  ModuleExitProc moduleExit = nullptr;
  bool entered = false;
  InterfacePtr<Steinberg::IPluginFactory> pluginFactory;
};

}  // namespace vistrel::host
