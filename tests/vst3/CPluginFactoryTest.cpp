/*
 * Checks what a host gets from CPluginFactory when the creation of an object fails, and that a
 * class id is accepted once. The create functions stand in for a plug-in class that throws or
 * yields nothing, and each case starts with a fresh factory holding that one class.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/vst3/CPluginFactory.h"

using namespace Steinberg;

namespace {

// Only the first byte is set, which is enough to tell ids apart. TUID{1} below is the same id as
// classWithId(1).
PClassInfo2 classWithId(char first) {
  PClassInfo2 info{};
  info.cid[0] = first;
  return info;
}

FUnknown* throwsBadAlloc(void*) { throw std::bad_alloc(); }
FUnknown* throwsOther(void*) { throw std::runtime_error("construction failed"); }
FUnknown* makesNothing(void*) { return nullptr; }

// Whatever the create function does, no exception reaches the host and it gets a null object.
TEST(CPluginFactory, FailedCreationReachesTheHostAsACodeAndNoObject) {
  struct Case {
    const char* name;
    CPluginFactory::CreateFunction create;
    tresult expected;
  };
  const Case cases[] = {
      {"out of memory", throwsBadAlloc, kOutOfMemory},
      {"other exception", throwsOther, kInternalError},
      {"no object", makesNothing, kInternalError},
  };
  for (const Case& c : cases) {
    CPluginFactory factory(PFactoryInfo{});
    ASSERT_TRUE(factory.registerClass(classWithId(1), c.create));
    TUID cid{1};
    // Starts out non-null, so the check for null proves that createInstance cleared it.
    void* obj = &factory;
    EXPECT_EQ(factory.createInstance(cid, FUnknown::iid, &obj), c.expected) << c.name;
    EXPECT_EQ(obj, nullptr) << c.name;
  }
}

TEST(CPluginFactory, ClassIdsAreRegisteredOnce) {
  CPluginFactory factory(PFactoryInfo{});
  EXPECT_TRUE(factory.registerClass(classWithId(1), makesNothing));
  EXPECT_FALSE(factory.registerClass(classWithId(1), makesNothing));
  EXPECT_TRUE(factory.registerClass(classWithId(2), makesNothing));
  // Two and not three: the refused duplicate leaves no entry behind.
  EXPECT_EQ(factory.countClasses(), 2);
}

}  // namespace
