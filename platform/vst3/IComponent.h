#pragma once
// The processing component: its buses, activation and the component's state chunk.

#include "platform/vst3/IBStream.h"
#include "platform/vst3/IPluginBase.h"

namespace Steinberg::Vst {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;

enum MediaTypes : MediaType { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };
enum IoModes : IoMode { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
  enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;  // -1: all channels
};

class IComponent : public IPluginBase {
 public:
  static constexpr const TUID& iid = uidFromWords<0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802>;

  // Writes the separate controller's class id (16 bytes); a single component has none. [main thread]
  virtual tresult getControllerClassId(TUID classId) = 0;
  // Tells the component how the host will drive it. [main thread]
  virtual tresult setIoMode(IoMode mode) = 0;
  // Returns the number of buses of a media type and direction. [main thread]
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  // Fills the description of one bus; kInvalidArgument for a bus that does not exist. [main thread]
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) = 0;
  // Maps an input channel to an output channel (multi-bus components only). [main thread]
  virtual tresult getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
  // Switches one bus on or off. [main thread]
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  // Activates or deactivates the component. [main thread]
  virtual tresult setActive(TBool state) = 0;
  // Loads the component's state chunk from the stream. [host's state thread]
  virtual tresult setState(IBStream* state) = 0;
  // Writes the component's state chunk to the stream. [host's state thread]
  virtual tresult getState(IBStream* state) = 0;
};

}  // namespace Steinberg::Vst
