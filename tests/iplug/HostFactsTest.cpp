// What a host reads from the plug-in layer before any audio flows: identity, buses, arrangements,
// sample sizes and the bypass parameter.

#include <gtest/gtest.h>

#include "platform/iplug/IPlugVST3.h"
#include "platform/vst3/StringCopy.h"
#include "tests/iplug/RecordingPlugin.h"
#include "tests/support/TestHost.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using testhost::RecordingPlugin;

namespace {

// Puts a host's questions to a RecordingPlugin through its VST3 interfaces and checks the answers,
// without a single process call. Each test builds its own plug-in, so nothing carries over between
// them. The query helper turns queryInterface into a typed pointer, or null on refusal, and each
// pointer it returns holds a reference that the caller owes back. The last test goes through
// vtable slots by number and saves a chunk before loading it again.
template <class Interface>
Interface* query(FUnknown* object) {
  void* answer = nullptr;
  return object->queryInterface(Interface::iid, &answer) == kResultOk ? static_cast<Interface*>(answer)
                                                                      : nullptr;
}

TEST(HostFacts, OneObjectAnswersEveryRoleWithOneCountAndDiesAtZero) {
  bool destroyed = false;
  // The object must be on the heap, because the last release destroys it. The flag lives outside
  // it and can still be read afterwards.
  auto* plugin = new RecordingPlugin(&destroyed);
  FUnknown* component = static_cast<IComponent*>(plugin);

  IEditController* controller = query<IEditController>(component);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(query<IEditController>(component), controller);  // the same address every time
  IAudioProcessor* processor = query<IAudioProcessor>(controller);
  ASSERT_NE(processor, nullptr);
  FUnknown* unknownFromProcessor = query<FUnknown>(processor);
  // COM identity: asking any interface for FUnknown must give one and the same address, since
  // hosts compare objects that way. The query inside the expectation takes a reference too, which
  // the releases below give back.
  EXPECT_EQ(unknownFromProcessor, query<FUnknown>(controller));
  EXPECT_NE(query<IProcessContextRequirements>(component), nullptr);
  EXPECT_NE(query<IPluginBase>(processor), nullptr);
  constexpr const TUID& connectionPoint = uidFromWords<0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1>;
  // Starts as a non-null pointer, so the null check below proves that a refused query clears the
  // caller's variable.
  void* none = plugin;
  EXPECT_EQ(component->queryInterface(connectionPoint, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);

  // Seven answers above, one creation reference: eight releases, through any interface.
  for (int i = 0; i < 7; ++i) processor->release();
  EXPECT_FALSE(destroyed);
  // One reference is left at this point, so the count returned is 0 and the destructor runs inside
  // the call. None of the interface pointers may be used after it.
  EXPECT_EQ(controller->release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST(HostFacts, OneStereoBusEachWayAndOnlyStereo) {
  // This plug-in is on the stack, so its creation reference must never be released: the count
  // would reach zero and the object would destroy itself.
  RecordingPlugin plugin;
  EXPECT_EQ(plugin.getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(plugin.getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(plugin.getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(plugin.getBusCount(kEvent, kOutput), 0);

  for (BusDirection dir : {kInput, kOutput}) {
    BusInfo info{};
    ASSERT_EQ(plugin.getBusInfo(kAudio, dir, 0, &info), kResultTrue);
    EXPECT_EQ(info.direction, dir);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_FALSE(fromUtf16(info.name).empty());
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
    // Zero is not the stereo arrangement, so the value compared below must have been written by
    // the call.
    SpeakerArrangement arrangement = 0;
    EXPECT_EQ(plugin.getBusArrangement(dir, 0, &arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
  }
  BusInfo info{};
  // Bus index 1 is one past the only audio input. The event type has no bus at all, so there even
  // index 0 is refused.
  EXPECT_EQ(plugin.getBusInfo(kAudio, kInput, 1, &info), kInvalidArgument);
  EXPECT_EQ(plugin.getBusInfo(kEvent, kInput, 0, &info), kInvalidArgument);

  SpeakerArrangement stereo = SpeakerArr::kStereo;
  SpeakerArrangement mono = SpeakerArr::kMono;
  EXPECT_EQ(plugin.setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
  EXPECT_EQ(plugin.setBusArrangements(&mono, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(plugin.setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
  // A negative count is a malformed call and gives kInvalidArgument, whereas the well-formed but
  // unsupported mono requests above give kResultFalse.
  EXPECT_EQ(plugin.setBusArrangements(&stereo, -1, &stereo, 1), kInvalidArgument);

  EXPECT_EQ(plugin.canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(plugin.canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(plugin.canProcessSampleSize(2), kResultFalse);
  TUID controllerClass{};
  EXPECT_EQ(plugin.getControllerClassId(controllerClass), kNotImplemented);
  EXPECT_EQ(plugin.getLatencySamples(), 0u);
  EXPECT_EQ(plugin.getTailSamples(), kNoTail);
  // recordingConfig does not set plugHasUI, and without an editor the answer must be null.
  EXPECT_EQ(plugin.createView(ViewType::kEditor), nullptr);
}

TEST(HostFacts, TheOnlyParameterIsAnAutomatableOffOnBypass) {
  RecordingPlugin plugin;
  ASSERT_EQ(plugin.getParameterCount(), 1);
  ParameterInfo info{};
  ASSERT_EQ(plugin.getParameterInfo(0, &info), kResultTrue);
  EXPECT_EQ(info.id, RecordingPlugin::kBypassParamId);
  EXPECT_EQ(fromUtf16(info.title), "Bypass");
  EXPECT_EQ(info.stepCount, 1);
  EXPECT_EQ(info.defaultNormalizedValue, 0.0);
  EXPECT_EQ(info.unitId, kRootUnitId);
  // Bit 0 is kCanAutomate and bit 16 is kIsBypass. Comparing the whole word also rules out further
  // flags, such as read-only or hidden.
  EXPECT_EQ(info.flags, 0x00010001);
  EXPECT_EQ(plugin.getParameterInfo(1, &info), kResultFalse);

  const ParamID id = info.id;
  String128 text;
  ASSERT_EQ(plugin.getParamStringByValue(id, 0.0, text), kResultTrue);
  EXPECT_EQ(fromUtf16(text), "off");
  ASSERT_EQ(plugin.getParamStringByValue(id, 1.0, text), kResultTrue);
  EXPECT_EQ(fromUtf16(text), "on");
  ParamValue value = -1;
  // `text` still holds "on" from the call above, so this is the round trip from value to text and
  // back.
  EXPECT_EQ(plugin.getParamValueByString(id, text, &value), kResultTrue);
  EXPECT_EQ(value, 1.0);
  copyToUtf16(text, "maybe");
  EXPECT_EQ(plugin.getParamValueByString(id, text, &value), kResultFalse);
  // With one step there are only two plain values, so 0.7 lands on 1 instead of passing through
  // unchanged.
  EXPECT_EQ(plugin.normalizedParamToPlain(id, 0.7), 1.0);
  EXPECT_EQ(plugin.plainParamToNormalized(id, 0.0), 0.0);

  EXPECT_EQ(plugin.getParamNormalized(id), 0.0);
  EXPECT_EQ(plugin.setParamNormalized(id, 1.0), kResultTrue);
  EXPECT_EQ(plugin.getParamNormalized(id), 1.0);
  EXPECT_TRUE(plugin.GetBypassed());
  EXPECT_EQ(plugin.setParamNormalized(id + 1, 1.0), kInvalidArgument);
}

// The host reaches the object only through raw vtables: the state entries must land in the right
// functions on the real object, and the controller's pair must not reach the component's chunk.
TEST(HostFacts, RawVtableCallsReachTheRightEntries) {
  RecordingPlugin plugin;
  plugin.value = 42;
  // An interface pointer points at its object's vtable pointer, and the index counts inherited
  // entries first: FUnknown takes 0 to 2, and in IComponent and IEditController IPluginBase takes
  // 3 and 4. Their own methods start at 5.
  auto slot = [](void* interfacePointer, int index) {
    return (*static_cast<void***>(interfacePointer))[index];
  };
  using StreamEntry = tresult (*)(void*, IBStream*);

  // Each base has its own vtable pointer, so the cast to the interface must come before the
  // conversion to void*. The adjusted address is also what the entry expects as its object
  // argument.
  void* component = static_cast<IComponent*>(&plugin);
  void* controller = static_cast<IEditController*>(&plugin);
  testhost::MemoryStream componentChunk;
  testhost::MemoryStream controllerChunk;
  EXPECT_EQ(reinterpret_cast<StreamEntry>(slot(component, 13))(component, &componentChunk), kResultOk);
  EXPECT_EQ(reinterpret_cast<StreamEntry>(slot(controller, 7))(controller, &controllerChunk), kResultOk);
  EXPECT_EQ(componentChunk.bytes.size(), 12u);  // tag, value, bypass word
  EXPECT_TRUE(controllerChunk.bytes.empty());

  // Cleared so that 42 can only return through a load, and the stream is rewound because reading
  // starts at its position.
  plugin.value = 0;
  componentChunk.position = 0;
  // The controller's entry reports success but must leave the value alone. The stream is not
  // rewound before the component's load, so this call must not consume any of it either.
  EXPECT_EQ(reinterpret_cast<StreamEntry>(slot(controller, 6))(controller, &componentChunk), kResultOk);
  EXPECT_EQ(plugin.value, 0);
  EXPECT_EQ(reinterpret_cast<StreamEntry>(slot(component, 12))(component, &componentChunk), kResultOk);
  EXPECT_EQ(plugin.value, 42);

  using CountEntry = int32 (*)(void*, MediaType, BusDirection);
  EXPECT_EQ(reinterpret_cast<CountEntry>(slot(component, 7))(component, kAudio, kInput), 1);
  void* processor = static_cast<IAudioProcessor*>(&plugin);
  using SizeEntry = tresult (*)(void*, int32);
  EXPECT_EQ(reinterpret_cast<SizeEntry>(slot(processor, 5))(processor, kSample64), kResultTrue);
  using ParamCountEntry = int32 (*)(void*);
  EXPECT_EQ(reinterpret_cast<ParamCountEntry>(slot(controller, 8))(controller), 1);
}

}  // namespace
