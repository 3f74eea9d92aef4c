/*
 * Counts the host's load and unload calls under one mutex, which also guards the recorded module
 * path; resourcesFolder derives its answer from that path, so it is empty before the first entry
 * and after the last exit.
 */
#include "core/ModuleEntry.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace qf::Vistrel {
namespace {

std::mutex gModuleMutex;
int gEntries = 0;         // ModuleEntry calls not yet matched by ModuleExit
std::string gModulePath;  // Contents/<arch>-linux/Vistrel.so inside the bundle

std::string ownPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleEntry), &info) == 0 || info.dli_fname == nullptr) return {};
  // Resolving symbolic links makes the two parent steps in resourcesFolder climb the real bundle;
  // if that fails, the loader's own name for the file is used.
  std::error_code error;
  const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string(info.dli_fname) : path.string();
}

}  // namespace

bool InitModule() { return true; }

bool DeinitModule() { return true; }

std::string resourcesFolder() {
  std::lock_guard lock(gModuleMutex);
  if (gModulePath.empty()) return {};
  return (std::filesystem::path(gModulePath).parent_path().parent_path() / "Resources").string();
}

}  // namespace qf::Vistrel

bool ModuleEntry(void*) {
  using namespace qf::Vistrel;
  try {
    std::lock_guard lock(gModuleMutex);
    if (gEntries == 0) gModulePath = ownPath();
    if (!InitModule()) return false;
    // Counted only once the hook has succeeded, so a failed entry needs no matching exit.
    ++gEntries;
    return true;
  } catch (...) {
    return false;
  }
}

bool ModuleExit() {
  using namespace qf::Vistrel;
  std::lock_guard lock(gModuleMutex);
  if (gEntries == 0 || !DeinitModule()) return false;
  if (--gEntries == 0) gModulePath.clear();
  return true;
}
