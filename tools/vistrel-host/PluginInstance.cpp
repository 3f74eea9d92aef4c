/*
 * Takes a plug-in from class id to processed audio through the VST3 interfaces. Creation runs
 * setUp inside an owning pointer, so a step that throws still reaches the destructor, and tearDown
 * undoes just what was done. The flags initialized and processing record how far the instance has
 * come, and they decide whether terminate and the stop calls are due. Starting always passes
 * through a stop, and each block is checked against the stored config before the plug-in sees it.
 */
#include "tools/vistrel-host/PluginInstance.h"

#include <cstring>

#include "platform/vst3/StringCopy.h"
#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/MemoryStream.h"

namespace vistrel::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Accepts exactly the wanted code: any other result, even one that is not an error such as
// kResultFalse, throws with the call's name in the message.
void require(tresult result, tresult wanted, const std::string& call) {
  if (result != wanted) throw HostError(call + " failed: " + resultName(result));
}

std::string sampleSizeText(int32 size) { return size == kSample64 ? "64-bit" : "32-bit"; }

}  // namespace

PluginInstance::PluginInstance(std::shared_ptr<Module> module)
    : module(std::move(module)),
      context(makeHostObject<HostApplication>()),
      handler(makeHostObject<ComponentHandler>()) {}

std::unique_ptr<PluginInstance> PluginInstance::create(std::shared_ptr<Module> module) {
  // The class facts are held in a local because cls refers into them while the second overload
  // runs.
  const FactoryFacts facts = readFactoryFacts(module->factory());
  for (const ClassFacts& cls : facts.classes) {
    // The first match in factory order wins. The module is moved from only on this return, so the
    // error below can still ask it for its path.
    if (cls.category == kVstAudioEffectClass) return create(std::move(module), cls);
  }
  throw HostError("the bundle " + module->bundlePath().string() + " has no class of category \"" +
                  kVstAudioEffectClass + "\"");
}

std::unique_ptr<PluginInstance> PluginInstance::create(std::shared_ptr<Module> module,
                                                       const ClassFacts& cls) {
  // The instance is owned before setUp runs, so when a step throws, the destructor releases what
  // was already obtained.
  std::unique_ptr<PluginInstance> instance(new PluginInstance(std::move(module)));
  instance->setUp(cls);
  return instance;
}

PluginInstance::~PluginInstance() { tearDown(); }

void PluginInstance::setUp(const ClassFacts& cls) {
  // The id is passed as raw bytes that stay in cls; the same pointer is compared with the
  // controller's class id further down.
  const auto* cid = reinterpret_cast<const char*>(cls.cid.data());
  void* object = nullptr;
  const tresult created = module->factory()->createInstance(cid, IComponent::iid, &object);
  // A success code with a null object counts as a failure too, since everything below dereferences
  // the object.
  if (created != kResultOk || object == nullptr) {
    throw HostError("createInstance of class \"" + cls.name + "\" failed: " + resultName(created));
  }
  // The object arrives with a reference already counted for the caller, so it is adopted.
  componentPtr = InterfacePtr<IComponent>::adopt(static_cast<IComponent*>(object));

  pluginBase = queryInterface<IPluginBase>(componentPtr.get());
  if (!pluginBase) throw HostError("the component does not answer IPluginBase");
  // A refused initialize means the object is released untouched, never terminated.
  require(pluginBase->initialize(context.get()), kResultOk, "initialize");
  // From here on any throw leads through terminate in tearDown; before this line it must not.
  initialized = true;

  processorPtr = queryInterface<IAudioProcessor>(componentPtr.get());
  if (!processorPtr) throw HostError("the component does not answer IAudioProcessor");

  // A controller answered by the component itself makes a single component: no second object.
  controllerPtr = queryInterface<IEditController>(componentPtr.get());
  if (!controllerPtr) {
    // This lookup only chooses the error text. A controller id that is returned and differs from
    // the component's own class id means a separate class; a refused call or an equal id means
    // there is no controller to be had.
    TUID controllerId{};
    const bool separate =
        componentPtr->getControllerClassId(controllerId) == kResultOk && !uidEqual(controllerId, cid);
    throw HostError(separate ? "the class has a separate controller class, which this host does not load"
                             : "the component answers no IEditController");
  }
  controllerPtr->setComponentHandler(handler.get());

  // Bring the controller in line with the component's state, as hosts do after creation.
  auto stream = makeHostObject<MemoryStream>();
  // A component that gives no state is not an error: the controller then simply keeps its own
  // initial values.
  if (componentPtr->getState(stream.get()) == kResultTrue) {
    // Writing left the position at the end of the data, so without the rewind the controller would
    // find nothing to read.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    controllerPtr->setComponentState(stream.get());
  }

  readBusesAndParameters();
  // Later code relies on this check: bus index 0 is activated in both directions, and a block
  // carries at most one buffer struct each way.
  if (inputBuses.size() != 1 || outputBuses.size() != 1) {
    throw HostError("the component has " + std::to_string(inputBuses.size()) + " audio inputs and " +
                    std::to_string(outputBuses.size()) + " audio outputs; this host drives one of each");
  }
  // The bus facts were read before this request, so their channelCount tells what the plug-in
  // reported by itself, which need not be two.
  SpeakerArrangement in = SpeakerArr::kStereo;
  SpeakerArrangement out = SpeakerArr::kStereo;
  require(processorPtr->setBusArrangements(&in, 1, &out, 1), kResultTrue,
          "setBusArrangements(stereo, stereo)");
}

// Appends to the lists without clearing them, so it must run once per instance, after the
// component and controller are set. A count of zero leaves a list empty.
void PluginInstance::readBusesAndParameters() {
  for (BusDirection direction : {kInput, kOutput}) {
    auto& buses = direction == kInput ? inputBuses : outputBuses;
    const int32 count = componentPtr->getBusCount(kAudio, direction);
    for (int32 i = 0; i < count; ++i) {
      BusInfo info{};
      require(componentPtr->getBusInfo(kAudio, direction, i, &info), kResultTrue, "getBusInfo");
      buses.push_back({info.channelCount, fromUtf16(info.name), info.busType, info.flags});
    }
  }
  const int32 count = controllerPtr->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    require(controllerPtr->getParameterInfo(i, &info), kResultTrue, "getParameterInfo");
    parameterList.push_back({info.id, fromUtf16(info.title), fromUtf16(info.shortTitle),
                             fromUtf16(info.units), info.stepCount, info.defaultNormalizedValue, info.unitId,
                             info.flags});
  }
}

// Works from any stage of setUp: pointers not yet obtained are null and skipped, and
// stopProcessing returns before touching them. Stopping comes first because it still needs the
// processor and component. A second call does nothing, as the flags are cleared and the pointers
// reset.
void PluginInstance::tearDown() {
  stopProcessing();
  if (controllerPtr) controllerPtr->setComponentHandler(nullptr);
  if (initialized) pluginBase->terminate();
  initialized = false;
  controllerPtr.reset();
  processorPtr.reset();
  pluginBase.reset();
  componentPtr.reset();
}

// Searches the list read at creation and returns the first flagged parameter, without asking the
// plug-in again.
std::optional<ParamID> PluginInstance::bypassParameter() const {
  for (const ParameterFacts& p : parameterList) {
    if (p.flags & ParameterInfo::kIsBypass) return p.id;
  }
  return std::nullopt;
}

void PluginInstance::startProcessing(const ProcessConfig& newConfig) {
  // Stopping precedes the checks, so a refused configuration leaves the instance stopped, not
  // running with the old one. The setup may change only while the component is inactive.
  stopProcessing();
  if (newConfig.maxBlockSize < 1) throw HostError("the block size must be at least 1");
  if (processorPtr->canProcessSampleSize(newConfig.sampleSize) != kResultTrue) {
    throw HostError("the plug-in cannot process " + sampleSizeText(newConfig.sampleSize) + " samples");
  }
  ProcessSetup setup{newConfig.processMode, newConfig.sampleSize, newConfig.maxBlockSize,
                     newConfig.sampleRate};
  require(processorPtr->setupProcessing(&setup), kResultOk, "setupProcessing");
  componentPtr->activateBus(kAudio, kInput, 0, true);
  componentPtr->activateBus(kAudio, kOutput, 0, true);
  require(componentPtr->setActive(true), kResultOk, "setActive(true)");
  // Both are stored before setProcessing so that stopProcessing can undo the activation if that
  // call is refused; with processing still false it would return at once and leave the component
  // active.
  config = newConfig;
  processing = true;
  // Hosts accept kNotImplemented here.
  const tresult started = processorPtr->setProcessing(true);
  if (started != kResultOk && started != kNotImplemented) {
    stopProcessing();
    throw HostError("setProcessing(true) failed: " + resultName(started));
  }
}

void PluginInstance::stopProcessing() {
  if (!processing) return;
  // The steps of the start are undone in reverse, and their results are ignored because a stop has
  // no way to refuse.
  processing = false;
  processorPtr->setProcessing(false);
  componentPtr->setActive(false);
  componentPtr->activateBus(kAudio, kInput, 0, false);
  componentPtr->activateBus(kAudio, kOutput, 0, false);
}

// Shared body of both process overloads; the sample type fixes the size at compile time, and it
// must equal the size processing was started with.
template <class Sample>
tresult PluginInstance::processBlock(Sample* const* inputs, Sample* const* outputs, int32 frames,
                                     IParameterChanges* changes) {
  constexpr int32 size = sizeof(Sample) == sizeof(double) ? kSample64 : kSample32;
  if (!processing || config.sampleSize != size) {
    throw HostError("process with " + sampleSizeText(size) +
                    " samples needs processing started at that size");
  }
  // Both ends are allowed: with a maxBlockSize of 512, 0 and 512 pass while 513 and -1 throw. Zero
  // frames lets parameter changes through without audio.
  if (frames < 0 || frames > config.maxBlockSize) {
    throw HostError("a block of " + std::to_string(frames) + " frames is outside 0.." +
                    std::to_string(config.maxBlockSize));
  }
  AudioBusBuffers in{};
  AudioBusBuffers out{};
  in.numChannels = out.numChannels = kChannels;
  // The branch is chosen at compile time because each pointer field accepts one sample type, so
  // the other assignment would not compile. The cast is needed since the interface takes non-const
  // pointer arrays.
  if constexpr (size == kSample64) {
    in.channelBuffers64 = const_cast<Sample**>(inputs);
    out.channelBuffers64 = const_cast<Sample**>(outputs);
  } else {
    in.channelBuffers32 = const_cast<Sample**>(inputs);
    out.channelBuffers32 = const_cast<Sample**>(outputs);
  }
  ProcessData data{};
  data.processMode = config.processMode;
  data.symbolicSampleSize = size;
  data.numSamples = frames;
  // Count and pointer go together: a null argument gives 0 buses and a null bus array, so the
  // struct filled above stays unseen.
  data.numInputs = inputs ? 1 : 0;
  data.numOutputs = outputs ? 1 : 0;
  data.inputs = inputs ? &in : nullptr;
  data.outputs = outputs ? &out : nullptr;
  data.inputParameterChanges = changes;
  return processorPtr->process(&data);
}

tresult PluginInstance::process(float* const* inputs, float* const* outputs, int32 frames,
                                IParameterChanges* changes) {
  return processBlock(inputs, outputs, frames, changes);
}

tresult PluginInstance::process(double* const* inputs, double* const* outputs, int32 frames,
                                IParameterChanges* changes) {
  return processBlock(inputs, outputs, frames, changes);
}

std::vector<std::uint8_t> PluginInstance::getState() {
  auto stream = makeHostObject<MemoryStream>();
  require(componentPtr->getState(stream.get()), kResultOk, "getState");
  return stream->bytes();
}

tresult PluginInstance::setState(std::span<const std::uint8_t> chunk) {
  auto stream = makeHostObject<MemoryStream>(chunk);
  const tresult loaded = componentPtr->setState(stream.get());
  if (loaded == kResultOk) {
    // The component has moved the first stream's position by reading, so the controller gets a
    // fresh one that starts at the beginning. A refused chunk never reaches the controller, which
    // keeps it in step with the component.
    auto forController = makeHostObject<MemoryStream>(chunk);
    controllerPtr->setComponentState(forController.get());
  }
  return loaded;
}

ParamValue PluginInstance::parameterValue(ParamID id) const { return controllerPtr->getParamNormalized(id); }

// Formats the value passed in, which need not be the parameter's current one, and leaves the
// parameter unchanged.
std::string PluginInstance::parameterText(ParamID id, ParamValue value) const {
  String128 text{};
  require(controllerPtr->getParamStringByValue(id, value, text), kResultOk, "getParamStringByValue");
  return fromUtf16(text);
}

}  // namespace vistrel::host
