// The factory glue in process: the factory's life, its records, instance creation, and the module
// entries with the path they record.

#include <gtest/gtest.h>

#include <string>

#include "core/BuildSettings.h"
#include "core/ModuleEntry.h"
#include "core/VistrelFactory.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/StringCopy.h"
#include "tests/support/AllocationCounter.h"

using namespace Steinberg;

namespace {

TEST(Factory, OneFactoryLivesUntilItsLastReferenceThenANewOneIsBuilt) {
  IPluginFactory* first = GetPluginFactory();
  ASSERT_NE(first, nullptr);
  IPluginFactory* again = GetPluginFactory();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->release(), 1u);  // the second call added one reference
  // Zero means the factory is gone, so neither first nor again may be used from here on.
  EXPECT_EQ(first->release(), 0u);

  // Not compared with first, because a new object may be given the old address.
  IPluginFactory* fresh = GetPluginFactory();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->countClasses(), 1);  // the class is registered again
  fresh->release();
}

TEST(Factory, AFactoryThatRunsOutOfMemoryWhileBuiltIsNotLeftBehind) {
  // Each allocation of the building in turn fails, until the building needs no more.
  for (long failing = 1;; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    // Made anew in each round, so that allocations are numbered from the start of this building.
    testhost::AllocationCounter counter;
    counter.failAllocation(failing);
    IPluginFactory* factory = GetPluginFactory();
    // Read at once, before the expectations below can allocate anything themselves.
    const long allocated = counter.count();
    if (factory != nullptr) {
      // Success in the first round would mean that the building allocates nothing, and then no
      // failure would have been tried.
      EXPECT_GT(failing, 1) << "the factory is built on the heap";
      EXPECT_EQ(factory->countClasses(), 1);
      factory->release();
      break;
    }
    EXPECT_EQ(counter.released(), allocated) << "what was built is freed";
  }
}

TEST(Factory, RecordsDescribeOneAudioEffectClass) {
  IPluginFactory* factory = GetPluginFactory();
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Quillfern");
  EXPECT_STREQ(info.url, qf::Vistrel::build::websiteURL);
  EXPECT_STREQ(info.email, qf::Vistrel::build::contact);
  EXPECT_EQ(info.flags, 16);

  void* answer = nullptr;
  // The answer carries a reference of its own, which is why factory3 is released as well as
  // factory.
  ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, &answer), kResultOk);
  auto* factory3 = static_cast<IPluginFactory3*>(answer);
  PClassInfoW w{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &w), kResultOk);
  EXPECT_EQ(w.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(w.category, "Audio Module Class");
  EXPECT_EQ(fromUtf16(w.name), "Vistrel");
  EXPECT_EQ(w.classFlags, 2u);
  EXPECT_STREQ(w.subCategories, "Fx");
  EXPECT_EQ(fromUtf16(w.vendor), "");
  EXPECT_EQ(fromUtf16(w.version), "1.0.0");
  EXPECT_EQ(fromUtf16(w.sdkVersion), "VST 3.6.13");
  // The class id is 16 raw bytes without a terminator, so its second half is compared by length.
  EXPECT_EQ(std::string(w.cid + 8, 8), "QlfnVstl");
  PClassInfo plain{};
  ASSERT_EQ(factory->getClassInfo(0, &plain), kResultOk);
  EXPECT_EQ(std::string(plain.cid, 16), std::string(w.cid, 16));
  // There is one class, at index 0, so index 1 is already out of range.
  EXPECT_EQ(factory->getClassInfo(1, &plain), kInvalidArgument);
  factory3->release();
  factory->release();
}

TEST(Factory, CreatesInstancesAsTheAskedInterfaceOnlyForItsClass) {
  IPluginFactory* factory = GetPluginFactory();
  PClassInfo info{};
  factory->getClassInfo(0, &info);
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid, &obj), kResultOk);
  auto* component = static_cast<Vst::IComponent*>(obj);
  void* controller = nullptr;
  ASSERT_EQ(component->queryInterface(Vst::IEditController::iid, &controller), kResultOk);
  static_cast<Vst::IEditController*>(controller)->release();
  // The query for the controller added a reference that was given back above, so this release is
  // the last.
  EXPECT_EQ(component->release(), 0u);  // the caller held the only reference

  TUID otherClass{};
  // Starts out non-null, so that the null checked below shows that the failed call cleared it.
  obj = factory;
  EXPECT_EQ(factory->createInstance(otherClass, Vst::IComponent::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  factory->release();
}

TEST(Factory, ModuleEntryRecordsTheResourcesFolderUntilTheLastExit) {
  EXPECT_EQ(qf::Vistrel::resourcesFolder(), "");
  EXPECT_FALSE(ModuleExit());  // no entry to match
  ASSERT_TRUE(ModuleEntry(nullptr));
  // Entries are counted: after two of them the first exit keeps the folder and the second one
  // clears it.
  ASSERT_TRUE(ModuleEntry(nullptr));
  const std::string folder = qf::Vistrel::resourcesFolder();
  // "/Resources" has ten characters. A shorter path has to stop the test here, or size() - 10
  // would wrap around.
  ASSERT_GE(folder.size(), 10u);
  EXPECT_EQ(folder.substr(folder.size() - 10), "/Resources");
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(qf::Vistrel::resourcesFolder(), folder);
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(qf::Vistrel::resourcesFolder(), "");
}

}  // namespace
