#pragma once
// The plug-in layer on VST3: one object that is the host's component, audio processor and edit
// controller at once. It answers every host call, adds the bypass parameter, keeps the state chunk
// and the sample rate, and turns them into the hooks a plug-in class overrides. The host owns the
// object through its reference count; a plug-in derives from it and never sees VST3 itself.
//
// Threads: process() and ProcessBlock run on the audio thread and take no lock. Everything else the
// host calls comes on its main thread, except that set-up, processing stop and state calls may come
// from another thread; those take the editor delegate's UI lock, which the editor's frame, mouse
// dispatch and window open/close take as well, so a FIFO rebuild or a state load never overlaps them.

#include <atomic>
#include <functional>
#include <vector>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/Config.h"
#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/RefCount.h"

namespace iplug {

class IPlugVST3View;

class IPlugVST3 : public Steinberg::Vst::IComponent,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IProcessContextRequirements,
                  public Steinberg::Vst::IEditController,
                  public igraphics::IGEditorDelegate {
 public:
  // The host-visible id of the one parameter, the bypass switch.
  static constexpr Steinberg::Vst::ParamID kBypassParamId = 0;

  // Takes the configuration; throws std::invalid_argument for one this layer cannot serve
  // (own parameters, anything but stereo in and out, state not kept as a chunk). [any thread]
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;
  IPlugVST3(const IPlugVST3&) = delete;
  IPlugVST3& operator=(const IPlugVST3&) = delete;

  // ---- Hooks the plug-in class overrides ----

  // Processing was set up or stopped: rebuild what depends on the sample rate. Runs under the UI
  // lock, never during ProcessBlock. A stop (setProcessing(false)) may come on the audio thread; it
  // then waits there for the UI lock and reallocates what this rebuilds (the FIFOs), which is sound
  // only because the host never runs it alongside process(). When it throws, the set-up fails and
  // the rate and block size stay as they were. [the host's set-up thread, or the audio thread]
  virtual void OnReset() {}
  // Processes one block of nFrames (0 < nFrames <= the set-up's block size) from two input to two
  // output channels; unconnected inputs read zeros, unconnected outputs are discarded. Must not
  // lock or allocate. [audio thread]
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames) = 0;
  // OnUIOpen and OnUIClose come from the editor delegate. Closing also drops a pending refresh, so a
  // plug-in that overrides OnUIClose calls this one. [main thread]
  void OnUIClose() override;
  // Appends the plug-in's state to chunk; false makes the host's save fail. Runs under the UI lock.
  // [the host's state thread]
  virtual bool SerializeState(IByteChunk& chunk) const = 0;
  // Decodes the state that starts at startPos WITHOUT applying it; returns the position just past
  // it (a state takes at least one byte), or 0 when it does not decode. Loading is all or nothing:
  // the layer then reads its own bypass word at that position, and only when that read succeeds
  // too does it call CommitUnserializedState. So a plug-in decodes into a temporary record here and
  // replaces its own in the commit. Runs under the UI lock. [the host's state thread]
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) = 0;
  // Applies what the UnserializeState just before decoded; called only when the whole state read.
  // Runs under the UI lock. [the host's state thread]
  virtual void CommitUnserializedState() = 0;

  // ---- Services for the plug-in class ----

  // Returns the sample rate in Hz: 44100 until the host's set-up stores its rate. [any thread]
  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  // Returns the largest block the host set up, 0 before the set-up. [any thread]
  int GetBlockSize() const { return mMaxBlockSize.load(std::memory_order_relaxed); }
  // Returns the channels the host connected in this block, per direction. [audio thread]
  int NChannelsConnected(ERoute direction) const { return mConnected[direction]; }
  // Returns the bypass state the host last set. [any thread]
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  // Returns the configuration. [any thread]
  const Config& GetConfig() const { return mConfig; }
  // Asks for `refresh` to run on the main thread while the editor is open: the next frame runs it
  // (RunPendingUIRefresh); a newer request replaces one not yet run; closing the editor drops it.
  // [any thread but the audio thread]
  void RequestUIRefresh(std::function<void()> refresh);
  // Runs the pending refresh, if any, under the UI lock; the editor's frame calls it. [main thread]
  void RunPendingUIRefresh();

  // ---- FUnknown ----
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // ---- IPluginBase (one pair, shared by the component and the controller) ----
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult terminate() override;

  // ---- IComponent ----
  Steinberg::tresult getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo* bus) override;
  Steinberg::tresult getRoutingInfo(Steinberg::Vst::RoutingInfo* inInfo,
                                    Steinberg::Vst::RoutingInfo* outInfo) override;
  Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                 Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult setActive(Steinberg::TBool state) override;
  Steinberg::tresult setState(Steinberg::IBStream* state) override;
  Steinberg::tresult getState(Steinberg::IBStream* state) override;

  // ---- IAudioProcessor ----
  Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs,
                                        Steinberg::int32 numOuts) override;
  Steinberg::tresult getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                       Steinberg::Vst::SpeakerArrangement* arr) override;
  Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 getLatencySamples() override;
  Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup* setup) override;
  // true: nothing to do. false: OnReset under the UI lock, so it may wait for the editor's frame and
  // reallocate; some hosts send it on the audio thread, never during process(). [any thread]
  Steinberg::tresult setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult process(Steinberg::Vst::ProcessData* data) override;
  Steinberg::uint32 getTailSamples() override;

  // ---- IProcessContextRequirements ----
  Steinberg::uint32 getProcessContextRequirements() override;

  // ---- IEditController ----
  Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult setControllerState(Steinberg::IBStream* state) override;
  Steinberg::tresult getControllerState(Steinberg::IBStream* state) override;
  Steinberg::int32 getParameterCount() override;
  Steinberg::tresult getParameterInfo(Steinberg::int32 paramIndex,
                                      Steinberg::Vst::ParameterInfo* info) override;
  Steinberg::tresult getParamStringByValue(Steinberg::Vst::ParamID id,
                                           Steinberg::Vst::ParamValue valueNormalized,
                                           Steinberg::TChar* string) override;
  Steinberg::tresult getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::TChar* string,
                                           Steinberg::Vst::ParamValue* valueNormalized) override;
  Steinberg::Vst::ParamValue normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id,
                                        Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  // "editor" (when the configuration has a user interface): a new IPlugVST3View with one reference for
  // the caller; anything else: null. [main thread]
  Steinberg::IPlugView* createView(Steinberg::FIDString name) override;

 protected:
  // The editor's window asks for a new size: the attached view takes it to the host once the UI lock is
  // free. [main thread]
  void ResizeHostWindow(int widthPixels, int heightPixels) override;

 private:
  friend class IPlugVST3View;

  static constexpr int kChannels = 2;

  void readParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  template <class HostSample>
  void processSlice(const Steinberg::Vst::ProcessData& data, int offset, int nFrames);
  Steinberg::tresult readWholeStream(Steinberg::IBStream* stream, IByteChunk& chunk);
  // Swaps `scratch` in as the audio thread's buffers, laid out for blockSize, and reports blockSize
  // and sampleRate from then on; the buffers it had go to `scratch`.
  void useScratch(std::vector<sample>& scratch, int blockSize, double sampleRate);

  const Config mConfig;
  Steinberg::RefCount mRefs;
  std::function<void()> mPendingUIRefresh;  // guarded by the UI lock
  IPlugVST3View* mView = nullptr;           // the view the editor is open in; guarded by the UI lock

  Steinberg::Vst::IComponentHandler* mComponentHandler = nullptr;
  std::atomic<double> mSampleRate{44100.0};
  std::atomic<int> mMaxBlockSize{0};
  std::atomic<bool> mBypassed{false};

  // Audio-thread state, sized in setupProcessing so process never allocates.
  std::vector<sample> mScratch;  // zeros, then two input and two output channels of the block size
  sample* mZeros = nullptr;
  sample* mScratchIn[kChannels] = {};
  sample* mScratchOut[kChannels] = {};
  sample* mInputs[kChannels] = {};
  sample* mOutputs[kChannels] = {};
  int mConnected[2] = {};
};

}  // namespace iplug
