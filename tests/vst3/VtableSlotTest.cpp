// Vtable slots against the interface as hosts are compiled with it. Under the Itanium ABI a
// pointer to a virtual member holds 1 + the byte offset of its slot, which gives the slot the
// compiler assigned to each declared method; a raw call through the vtable then shows that one
// object implementing both the component and the controller keeps their two state pairs apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IComponentHandler.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IPluginFactory.h"
#include "platform/vst3/IRunLoop.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Gets the slot number from the bits of a member pointer. Slot 7 lies at byte offset 56 on x86_64,
// so the pointer holds 57, and (57 - 1) / 8 is 7 again. It is a template because each method
// signature has its own pointer type.
template <class MemberFunction>
std::ptrdiff_t slotOf(MemberFunction member) {
  // The two words of a member pointer under this ABI: the function or slot, and the adjustment of
  // the object address, which plays no part in the slot number.
  struct Representation {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(MemberFunction) == sizeof(Representation));
  Representation r;
  // Copying the bytes is the permitted way to look at them; reading through a cast pointer would
  // break the aliasing rules.
  std::memcpy(&r, &member, sizeof r);
  // Code addresses are even under this ABI, so a clear lowest bit means a plain function. -1
  // equals no expected slot, so a method that lost its virtual fails its case.
  if ((r.ptr & 1) == 0) return -1;  // not a virtual function
  return static_cast<std::ptrdiff_t>((r.ptr - 1) / sizeof(void*));
}

struct SlotCase {
  const char* method;
  std::ptrdiff_t declared;
  std::ptrdiff_t expected;
};

// Builds one row, with the name as text for the failure message. The method must not be
// overloaded, or &Interface::method would not say which function is meant.
#define SLOT(Interface, method, n) \
  { #Interface "::" #method, slotOf(&Interface::method), n }

TEST(VtableSlot, EveryDeclaredMethodSitsAtItsSlotInTheInterface) {
  // Hosts call by position, so a method inserted, removed or moved shifts those declared after it.
  // The methods of FUnknown take slots 0 to 2, and an interface derived directly from it goes on
  // at 3. IPluginBase adds 3 and 4, so the own methods of IComponent and IEditController begin at
  // 5. The later factory interfaces continue the same table at 7 and 8.
  const SlotCase cases[] = {
      SLOT(FUnknown, queryInterface, 0),
      SLOT(FUnknown, addRef, 1),
      SLOT(FUnknown, release, 2),
      SLOT(IPluginBase, initialize, 3),
      SLOT(IPluginBase, terminate, 4),
      SLOT(IPluginFactory, getFactoryInfo, 3),
      SLOT(IPluginFactory, countClasses, 4),
      SLOT(IPluginFactory, getClassInfo, 5),
      SLOT(IPluginFactory, createInstance, 6),
      SLOT(IPluginFactory2, getClassInfo2, 7),
      SLOT(IPluginFactory3, getClassInfoUnicode, 8),
      SLOT(IPluginFactory3, setHostContext, 9),
      SLOT(IComponent, initialize, 3),
      SLOT(IComponent, getControllerClassId, 5),
      SLOT(IComponent, setIoMode, 6),
      SLOT(IComponent, getBusCount, 7),
      SLOT(IComponent, getBusInfo, 8),
      SLOT(IComponent, getRoutingInfo, 9),
      SLOT(IComponent, activateBus, 10),
      SLOT(IComponent, setActive, 11),
      SLOT(IComponent, setState, 12),
      SLOT(IComponent, getState, 13),
      SLOT(IAudioProcessor, setBusArrangements, 3),
      SLOT(IAudioProcessor, getBusArrangement, 4),
      SLOT(IAudioProcessor, canProcessSampleSize, 5),
      SLOT(IAudioProcessor, getLatencySamples, 6),
      SLOT(IAudioProcessor, setupProcessing, 7),
      SLOT(IAudioProcessor, setProcessing, 8),
      SLOT(IAudioProcessor, process, 9),
      SLOT(IAudioProcessor, getTailSamples, 10),
      SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
      SLOT(IEditController, terminate, 4),
      SLOT(IEditController, setComponentState, 5),
      SLOT(IEditController, setControllerState, 6),
      SLOT(IEditController, getControllerState, 7),
      SLOT(IEditController, getParameterCount, 8),
      SLOT(IEditController, getParameterInfo, 9),
      SLOT(IEditController, getParamStringByValue, 10),
      SLOT(IEditController, getParamValueByString, 11),
      SLOT(IEditController, normalizedParamToPlain, 12),
      SLOT(IEditController, plainParamToNormalized, 13),
      SLOT(IEditController, getParamNormalized, 14),
      SLOT(IEditController, setParamNormalized, 15),
      SLOT(IEditController, setComponentHandler, 16),
      SLOT(IEditController, createView, 17),
      SLOT(IBStream, read, 3),
      SLOT(IBStream, write, 4),
      SLOT(IBStream, seek, 5),
      SLOT(IBStream, tell, 6),
      SLOT(IPlugView, isPlatformTypeSupported, 3),
      SLOT(IPlugView, attached, 4),
      SLOT(IPlugView, removed, 5),
      SLOT(IPlugView, onWheel, 6),
      SLOT(IPlugView, onKeyDown, 7),
      SLOT(IPlugView, onKeyUp, 8),
      SLOT(IPlugView, getSize, 9),
      SLOT(IPlugView, onSize, 10),
      SLOT(IPlugView, onFocus, 11),
      SLOT(IPlugView, setFrame, 12),
      SLOT(IPlugView, canResize, 13),
      SLOT(IPlugView, checkSizeConstraint, 14),
      SLOT(IPlugFrame, resizeView, 3),
      SLOT(IPlugViewContentScaleSupport, setContentScaleFactor, 3),
      SLOT(Linux::IRunLoop, registerEventHandler, 3),
      SLOT(Linux::IRunLoop, unregisterEventHandler, 4),
      SLOT(Linux::IRunLoop, registerTimer, 5),
      SLOT(Linux::IRunLoop, unregisterTimer, 6),
      SLOT(Linux::IEventHandler, onFDIsSet, 3),
      SLOT(Linux::ITimerHandler, onTimer, 3),
      SLOT(IComponentHandler, beginEdit, 3),
      SLOT(IComponentHandler, performEdit, 4),
      SLOT(IComponentHandler, endEdit, 5),
      SLOT(IComponentHandler, restartComponent, 6),
      SLOT(IHostApplication, getName, 3),
      SLOT(IHostApplication, createInstance, 4),
      SLOT(IParameterChanges, getParameterCount, 3),
      SLOT(IParameterChanges, getParameterData, 4),
      SLOT(IParameterChanges, addParameterData, 5),
      SLOT(IParamValueQueue, getParameterId, 3),
      SLOT(IParamValueQueue, getPointCount, 4),
      SLOT(IParamValueQueue, getPoint, 5),
      SLOT(IParamValueQueue, addPoint, 6),
  };
  for (const SlotCase& c : cases) EXPECT_EQ(c.declared, c.expected) << c.method;
}

#undef SLOT

// Each state entry answers with its own code, so a call that lands in the wrong function shows.
enum : tresult {
  // One code only, since a single override of initialize serves both bases.
  kInitialized = 40,
  // The other codes are 100 plus the slot for the component and 200 plus the slot for the
  // controller: 112 is component slot 12, 205 controller slot 5.
  kComponentSetState = 112,
  kComponentGetState = 113,
  kControllerSetComponentState = 205,
  kControllerSetState = 206,
  kControllerGetState = 207,
};

// Both bases bring their own FUnknown and IPluginBase, and each has its own vtable. An override of
// a method found in both, such as initialize, fills the slot in both tables. That is why the
// controller's state methods carry other names than the component's: with equal names and
// signatures one override would take both places, and component state could not be told from
// controller state.
class ComponentAndController : public IComponent, public IEditController {
 public:
  // The comma clears the result first and then yields the return code.
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  // The count is fixed, because the object lives on the stack of the test and is not freed through
  // release.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult initialize(FUnknown*) override { return kInitialized; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kNotImplemented; }
  tresult setIoMode(IoMode) override { return kNotImplemented; }
  int32 getBusCount(MediaType, BusDirection) override { return 0; }
  tresult getBusInfo(MediaType, BusDirection, int32, BusInfo*) override { return kInvalidArgument; }
  tresult getRoutingInfo(RoutingInfo*, RoutingInfo*) override { return kNotImplemented; }
  tresult activateBus(MediaType, BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kComponentSetState; }
  tresult getState(IBStream*) override { return kComponentGetState; }
  tresult setComponentState(IBStream*) override { return kControllerSetComponentState; }
  tresult setControllerState(IBStream*) override { return kControllerSetState; }
  tresult getControllerState(IBStream*) override { return kControllerGetState; }
  int32 getParameterCount() override { return 0; }
  tresult getParameterInfo(int32, ParameterInfo*) override { return kResultFalse; }
  tresult getParamStringByValue(ParamID, ParamValue, TChar*) override { return kResultFalse; }
  tresult getParamValueByString(ParamID, TChar*, ParamValue*) override { return kResultFalse; }
  ParamValue normalizedParamToPlain(ParamID, ParamValue v) override { return v; }
  ParamValue plainParamToNormalized(ParamID, ParamValue v) override { return v; }
  ParamValue getParamNormalized(ParamID) override { return 0; }
  tresult setParamNormalized(ParamID, ParamValue) override { return kResultOk; }
  tresult setComponentHandler(IComponentHandler*) override { return kResultOk; }
  IPlugView* createView(FIDString) override { return nullptr; }
};

// Calls a method as a host does that has nothing but the interface pointer. It fits only methods
// that take one pointer and return a tresult, because the cast to Entry fixes that signature.
tresult callSlot(void* interfacePointer, int slot, void* argument) {
  using Entry = tresult (*)(void* self, void* argument);
  // The first word of an object with virtual methods is the address of its vtable.
  void** vtable = *static_cast<void***>(interfacePointer);
  // The object passed must be the same pointer the table was read from, since entries in the
  // second base's table expect that address and correct it themselves.
  return reinterpret_cast<Entry>(vtable[slot])(interfacePointer, argument);
}

TEST(VtableSlot, OneObjectKeepsComponentAndControllerStateSlotsApart) {
  ComponentAndController object;
  void* component = static_cast<IComponent*>(&object);
  void* controller = static_cast<IEditController*>(&object);
  // With equal addresses both halves of the test would go through the same table and prove
  // nothing.
  ASSERT_NE(component, controller);

  // A null argument will do, as the methods called here ignore it.
  EXPECT_EQ(callSlot(component, 3, nullptr), kInitialized);
  EXPECT_EQ(callSlot(component, 12, nullptr), kComponentSetState);
  EXPECT_EQ(callSlot(component, 13, nullptr), kComponentGetState);
  // The same initialize as above, now reached through the controller's own table.
  EXPECT_EQ(callSlot(controller, 3, nullptr), kInitialized);
  // In the component's table slots 5 and 6 are getControllerClassId and setIoMode, which return
  // kNotImplemented, so a mix-up of the two tables would show here.
  EXPECT_EQ(callSlot(controller, 5, nullptr), kControllerSetComponentState);
  EXPECT_EQ(callSlot(controller, 6, nullptr), kControllerSetState);
  EXPECT_EQ(callSlot(controller, 7, nullptr), kControllerGetState);
}

}  // namespace
