/*
 * Checks where Module looks for the shared object inside a bundle and what a HostError says when a
 * bundle cannot be loaded. Each test gets a fresh temporary directory, and loadError turns the
 * outcome of a load into a string, so messages are compared whole.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/Module.h"

namespace fs = std::filesystem;
using vistrel::host::HostError;
using vistrel::host::Module;

namespace {

class ModuleLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/vistrel-module-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string loadError(const fs::path& bundle) {
    try {
      Module::load(bundle);
    } catch (const HostError& error) {
      return error.what();
    }
    // Reached when nothing was thrown, so an unexpected success fails the comparison with the
    // message.
    return "loaded";
  }

  fs::path dir;
};

TEST_F(ModuleLoad, FindsTheSharedObjectNamedAfterTheBundle) {
  // The folder name depends on the processor, for example x86_64-linux, so it is asked for at run
  // time.
  utsname machine{};
  ASSERT_EQ(uname(&machine), 0);
  const fs::path expected =
      fs::path("/b/Some.vst3/Contents") / (std::string(machine.machine) + "-linux") / "Some.so";
  EXPECT_EQ(Module::sharedObjectPath("/b/Some.vst3"), expected);
  // With a trailing slash filename() of the path is empty, yet the result must still be Some.so.
  EXPECT_EQ(Module::sharedObjectPath("/b/Some.vst3/"), expected);
}

TEST_F(ModuleLoad, RefusesWhatIsNotALoadableBundleWithAMessageNamingIt) {
  const fs::path missing = dir / "Missing.vst3";
  EXPECT_EQ(loadError(missing), "no VST3 bundle at " + missing.string());

  const fs::path empty = dir / "Empty.vst3";
  fs::create_directories(empty / "Contents");
  EXPECT_EQ(loadError(empty),
            "the bundle " + empty.string() + " has no module " + Module::sharedObjectPath(empty).string());

  // A real shared object without the entry points: the C library this test runs on.
  Dl_info self{};
  // dladdr reports the file that contains puts. The link puts that library where the bundle's own
  // module belongs, so the load gets as far as looking for the exports.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::puts), &self), 0);
  const fs::path foreign = dir / "Foreign.vst3";
  fs::create_directories(Module::sharedObjectPath(foreign).parent_path());
  fs::create_symlink(self.dli_fname, Module::sharedObjectPath(foreign));
  EXPECT_EQ(loadError(foreign), Module::sharedObjectPath(foreign).string() +
                                    " lacks one of the exports ModuleEntry, ModuleExit, GetPluginFactory");
}

}  // namespace
