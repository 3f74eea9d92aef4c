// The factory and class facts a host reads from the built bundle, through each factory interface.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/BundleFixture.h"
#include "tools/vistrel-host/FactoryFacts.h"

using namespace Steinberg;
using namespace vistrel;

namespace {

// Address fields need only be present, while the flags are compared as a whole: a further flag
// beside kUnicode fails as well as a missing one.
TEST(Factory, DescribesTheMakerAsUnicodeWithOneClass) {
  auto module = test::loadBuiltBundle();
  const host::FactoryFacts facts = host::readFactoryFacts(module->factory());
  EXPECT_EQ(facts.vendor, "Quillfern");
  EXPECT_FALSE(facts.url.empty());
  EXPECT_FALSE(facts.email.empty());
  EXPECT_EQ(facts.flags, PFactoryInfo::kUnicode);
  EXPECT_EQ(facts.interfaceLevel, 3);
  EXPECT_EQ(facts.classes.size(), 1u);
}

// The parameter is the level of the factory interface to read through, 1 to 3.
class ClassFactsThrough : public ::testing::TestWithParam<int> {};

TEST_P(ClassFactsThrough, EveryFactoryInterfaceTellsTheSameClass) {
  const int level = GetParam();
  auto module = test::loadBuiltBundle();
  const host::ClassFacts cls = host::readClassFacts(module->factory(), 0, level);
  EXPECT_EQ(cls.name, "Vistrel");
  EXPECT_EQ(cls.category, "Audio Module Class");
  // The SDK's kManyInstances: a host may create as many instances as it likes.
  EXPECT_EQ(cls.cardinality, 0x7FFFFFFF);
  // The maker code and the plug-in code, in that order, behind the two product words.
  EXPECT_TRUE(std::equal(cls.cid.begin() + 8, cls.cid.end(), "QlfnVstl"));
  // The class record of the first interface has only the id, cardinality, category and name, so
  // the fields below exist from level 2 on.
  if (level >= 2) {
    EXPECT_EQ(cls.classFlags, Vst::kSimpleModeSupported);
    EXPECT_EQ(cls.subCategories, "Fx");
    // An empty vendor on the class leaves the factory's vendor in force.
    EXPECT_EQ(cls.vendor, "");
    EXPECT_EQ(cls.version, "1.0.0");
    EXPECT_EQ(cls.sdkVersion, "VST 3.6.13");
  }
}

INSTANTIATE_TEST_SUITE_P(Level, ClassFactsThrough, ::testing::Values(1, 2, 3));

TEST(Factory, RefusesAClassIndexAndAClassIdItDoesNotHave) {
  auto module = test::loadBuiltBundle();
  PClassInfo info{};
  // The factory has one class, at index 0, so 1 is the first index out of range.
  EXPECT_EQ(module->factory()->getClassInfo(1, &info), kInvalidArgument);
  const TUID unknown{};
  // Starts as a non-null pointer, so finding null afterwards proves that the refused call cleared
  // it.
  void* object = &info;
  EXPECT_NE(module->factory()->createInstance(unknown, Vst::IComponent::iid, &object), kResultOk);
  EXPECT_EQ(object, nullptr);
}

TEST(Factory, EveryGetPluginFactoryGivesTheSameFactoryWithOneMoreReference) {
  auto module = test::loadBuiltBundle();
  auto first = module->getPluginFactory();
  // addRef returns the new count, and the release takes the extra reference back. If the count is
  // n with first held, this is n + 1; with second held as well, its addRef must give n + 2. First
  // has to stay alive until then, or the two changes would cancel out.
  const uint32 afterFirst = first->addRef();
  first->release();
  auto second = module->getPluginFactory();
  EXPECT_EQ(first.get(), module->factory());
  EXPECT_EQ(second.get(), module->factory());
  EXPECT_EQ(second->addRef(), afterFirst + 1);
  second->release();
}

class Instance : public test::BundleTest {};

// One instance answers the component, processor and controller interfaces, the controller always
// at the same address, and names no separate controller class.
TEST_F(Instance, IsOneObjectThatIsComponentProcessorAndController) {
  // The controller is asked for from two sides, since a host may query whichever interface it
  // holds.
  auto controller = host::queryInterface<Vst::IEditController>(plugin->component());
  auto again = host::queryInterface<Vst::IEditController>(plugin->processor());
  EXPECT_EQ(controller.get(), plugin->controller());
  EXPECT_EQ(again.get(), plugin->controller());
  EXPECT_TRUE(host::queryInterface<Vst::IProcessContextRequirements>(plugin->component()));
  // Under the COM rules, asking for FUnknown gives one pointer per object, so equal pointers prove
  // that this is a single object.
  EXPECT_EQ(host::queryInterface<FUnknown>(plugin->controller()).get(),
            host::queryInterface<FUnknown>(plugin->component()).get());
  TUID controllerId{};
  EXPECT_NE(plugin->component()->getControllerClassId(controllerId), kResultOk);
}

TEST_F(Instance, HasStereoMainBusesAndOnlyTheBypassParameter) {
  for (Vst::BusDirection direction : {Vst::kInput, Vst::kOutput}) {
    // Must hold before element 0 is read below.
    ASSERT_EQ(plugin->audioBuses(direction).size(), 1u);
    const host::BusFacts& bus = plugin->audioBuses(direction)[0];
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_FALSE(bus.name.empty());
    EXPECT_EQ(bus.busType, Vst::kMain);
    EXPECT_EQ(bus.flags, Vst::BusInfo::kDefaultActive);
    EXPECT_EQ(plugin->component()->getBusCount(Vst::kEvent, direction), 0);
  }
  Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
  Vst::SpeakerArrangement monoOut = Vst::SpeakerArr::kMono;
  // The mono request must be refused and also leave the stereo arrangement in place. Kept starts
  // at 0, so the stereo value can only come from the call that reads it back.
  EXPECT_EQ(plugin->processor()->setBusArrangements(&mono, 1, &monoOut, 1), kResultFalse);
  Vst::SpeakerArrangement kept = 0;
  EXPECT_EQ(plugin->processor()->getBusArrangement(Vst::kOutput, 0, &kept), kResultTrue);
  EXPECT_EQ(kept, Vst::SpeakerArr::kStereo);
  EXPECT_EQ(plugin->processor()->canProcessSampleSize(Vst::kSample32), kResultTrue);
  EXPECT_EQ(plugin->processor()->canProcessSampleSize(Vst::kSample64), kResultTrue);

  ASSERT_EQ(plugin->parameters().size(), 1u);
  const host::ParameterFacts& bypass = plugin->parameters()[0];
  EXPECT_EQ(bypass.flags, Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass);
  // One step means two states, off at 0.0 and on at 1.0, which the texts below confirm.
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.defaultValue, 0.0);
  EXPECT_EQ(bypass.unitId, Vst::kRootUnitId);
  EXPECT_FALSE(bypass.title.empty());
  EXPECT_EQ(plugin->parameterText(bypass.id, 0.0), "off");
  EXPECT_EQ(plugin->parameterText(bypass.id, 1.0), "on");
}

// The host's context and handler come back to the host alone once the instance is gone.
TEST(InstanceTeardown, GivesBackEveryHostReference) {
  // The two shared pointers keep the host objects alive beyond the instance, so their counts can
  // still be read. A count of 1 is then the test's own reference; anything higher is one the
  // plug-in or the instance failed to give back.
  auto plugin = host::PluginInstance::create(test::loadBuiltBundle());
  auto context = host::InterfacePtr<host::HostApplication>::share(&plugin->hostContext());
  auto handler = host::InterfacePtr<host::ComponentHandler>::share(&plugin->componentHandler());
  // Processing is left running, so the teardown has to cope with an active instance too.
  plugin->startProcessing({});
  plugin.reset();
  EXPECT_EQ(context->references(), 1u);
  EXPECT_EQ(handler->references(), 1u);
}

}  // namespace
