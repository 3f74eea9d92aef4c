#pragma once
// One instance of a plug-in class, driven as a host drives a single-component effect: created from
// the module's factory, initialised with our host context, its controller found on the same
// object, stereo buses set, then processing started and stopped, blocks processed and state moved.
// It keeps its module loaded; its destructor tears down in the host's order (processing stopped,
// handler withdrawn, terminate, every reference released).
//
// Every call runs on the caller's thread, which stands for both the host's main and audio threads.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "tools/vistrel-host/ComponentHandler.h"
#include "tools/vistrel-host/FactoryFacts.h"
#include "tools/vistrel-host/HostApplication.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/Module.h"

namespace vistrel::host {

struct BusFacts {
  Steinberg::int32 channelCount = 0;
  std::string name;
  Steinberg::int32 busType = 0;
  Steinberg::uint32 flags = 0;
};

struct ParameterFacts {
  Steinberg::Vst::ParamID id = 0;
  std::string title;
  std::string shortTitle;
  std::string units;
  Steinberg::int32 stepCount = 0;
  Steinberg::Vst::ParamValue defaultValue = 0.0;
  Steinberg::Vst::UnitID unitId = 0;
  Steinberg::int32 flags = 0;
};

struct ProcessConfig {
  double sampleRate = 44100.0;
  Steinberg::int32 maxBlockSize = 4096;
  Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;  // kSample32 or kSample64
  Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
};

class PluginInstance {
 public:
  // Every instance has two stereo buses: one main input, one main output.
  static constexpr Steinberg::int32 kChannels = 2;

  // Creates and initialises the module's first audio-effect class; throws HostError when there is
  // none or any step of the set-up fails.
  static std::unique_ptr<PluginInstance> create(std::shared_ptr<Module> module);
  // The same for a given class of the module.
  static std::unique_ptr<PluginInstance> create(std::shared_ptr<Module> module, const ClassFacts& cls);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  Steinberg::Vst::IComponent* component() const { return componentPtr.get(); }
  Steinberg::Vst::IAudioProcessor* processor() const { return processorPtr.get(); }
  // The controller interface of the same object (a view is made from it).
  Steinberg::Vst::IEditController* controller() const { return controllerPtr.get(); }
  HostApplication& hostContext() const { return *context.get(); }
  ComponentHandler& componentHandler() const { return *handler.get(); }

  // The buses as getBusInfo described them at creation, per direction (kInput, kOutput).
  const std::vector<BusFacts>& audioBuses(Steinberg::Vst::BusDirection direction) const {
    return direction == Steinberg::Vst::kInput ? inputBuses : outputBuses;
  }
  // The parameters as getParameterInfo described them at creation.
  const std::vector<ParameterFacts>& parameters() const { return parameterList; }
  // The id of the parameter flagged as the bypass, if there is one.
  std::optional<Steinberg::Vst::ParamID> bypassParameter() const;

  // setupProcessing, both buses on, setActive(true), setProcessing(true); stops a running stream
  // first. Throws HostError when the plug-in refuses the sample size or a step.
  void startProcessing(const ProcessConfig& config);
  // setProcessing(false), setActive(false), both buses off; nothing when not started.
  void stopProcessing();
  bool isProcessing() const { return processing; }
  const ProcessConfig& processConfig() const { return config; }

  // Processes `frames` (0..maxBlockSize) through the stereo buses at the started sample size, with
  // the block's parameter changes (may be null). inputs / outputs point at kChannels channel
  // pointers; null leaves that bus out of the call (no input connected, a flush without outputs).
  // Inputs and outputs may be the same arrays (in place). Returns what process returned; throws
  // HostError when processing was not started at this sample size or frames is out of range.
  Steinberg::tresult process(float* const* inputs, float* const* outputs, Steinberg::int32 frames,
                             Steinberg::Vst::IParameterChanges* changes = nullptr);
  Steinberg::tresult process(double* const* inputs, double* const* outputs, Steinberg::int32 frames,
                             Steinberg::Vst::IParameterChanges* changes = nullptr);

  // The component's state chunk (getState into a memory stream); throws HostError when refused.
  std::vector<std::uint8_t> getState();
  // Loads a state chunk (setState); on success the controller is given the same chunk, as hosts
  // do. Returns what setState returned.
  Steinberg::tresult setState(std::span<const std::uint8_t> chunk);

  // The controller's normalised value of a parameter.
  Steinberg::Vst::ParamValue parameterValue(Steinberg::Vst::ParamID id) const;
  // The controller's text for a normalised value; throws HostError when refused.
  std::string parameterText(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) const;

 private:
  explicit PluginInstance(std::shared_ptr<Module> module);
  void setUp(const ClassFacts& cls);
  void tearDown();
  void readBusesAndParameters();
  template <class Sample>
  Steinberg::tresult processBlock(Sample* const* inputs, Sample* const* outputs, Steinberg::int32 frames,
                                  Steinberg::Vst::IParameterChanges* changes);

  // Declared first so that they go last: the code of everything below lives in the module.
  std::shared_ptr<Module> module;
  InterfacePtr<HostApplication> context;
  InterfacePtr<ComponentHandler> handler;

  InterfacePtr<Steinberg::Vst::IComponent> componentPtr;
  InterfacePtr<Steinberg::IPluginBase> pluginBase;
  InterfacePtr<Steinberg::Vst::IAudioProcessor> processorPtr;
  InterfacePtr<Steinberg::Vst::IEditController> controllerPtr;

  bool initialized = false;
  bool processing = false;
  ProcessConfig config;
  std::vector<BusFacts> inputBuses;
  std::vector<BusFacts> outputBuses;
  std::vector<ParameterFacts> parameterList;
};

}  // namespace vistrel::host
