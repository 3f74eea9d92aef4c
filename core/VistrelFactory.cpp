#include "core/VistrelFactory.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "core/BuildSettings.h"
#include "core/ModuleEntry.h"
#include "core/Vistrel.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/StringCopy.h"

namespace qf::Vistrel {

namespace {

using Steinberg::uidFromWords;

// Two build settings, then the maker and plug-in codes.
constexpr const Steinberg::TUID& kClassId =
    uidFromWords<build::classIdWord1, build::classIdWord2, makerCode, pluginCode>;

// The factory pointer lives as long as a factory does: the factory clears it when its last
// reference goes, and the next GetPluginFactory builds a new one.
class VistrelFactory;
VistrelFactory* gFactory = nullptr;

class VistrelFactory final : public Steinberg::CPluginFactory {
 public:
  using CPluginFactory::CPluginFactory;
  ~VistrelFactory() override { gFactory = nullptr; }
};

Steinberg::PFactoryInfo makeFactoryInfo() {
  Steinberg::PFactoryInfo info{};
  Steinberg::copyToChar8(info.vendor, "Quillfern");
  Steinberg::copyToChar8(info.url, build::websiteURL);
  Steinberg::copyToChar8(info.email, build::contact);
  info.flags = Steinberg::PFactoryInfo::kUnicode;
  return info;
}

Steinberg::PClassInfo2 makeClassInfo() {
  Steinberg::PClassInfo2 info{};
  std::memcpy(info.cid, kClassId, sizeof(Steinberg::TUID));
  info.cardinality = Steinberg::PClassInfo::kManyInstances;
  Steinberg::copyToChar8(info.category, Steinberg::Vst::kVstAudioEffectClass);
  Steinberg::copyToChar8(info.name, "Vistrel");
  info.classFlags = Steinberg::Vst::kSimpleModeSupported;
  Steinberg::copyToChar8(info.subCategories, "Fx");
  Steinberg::copyToChar8(info.vendor, "");
  Steinberg::copyToChar8(info.version, versionText);
  Steinberg::copyToChar8(info.sdkVersion, "VST 3.6.13");
  return info;
}

// The registered create function: the host queries the other interfaces from this one.
Steinberg::FUnknown* createInstance(void*) {
  return static_cast<Steinberg::Vst::IAudioProcessor*>(MakePlug(iplug::InstanceInfo{}));
}

}  // namespace

Vistrel* MakePlug(const iplug::InstanceInfo& info) {
  // Created on first use, destroyed when the module unloads.
  static std::recursive_mutex creationMutex;
  std::lock_guard lock(creationMutex);
  return new Vistrel(info);
}

iplug::igraphics::IGraphics* MakeGraphics(Vistrel& plugin) {
  auto* graphics = new iplug::igraphics::IGraphicsLinux(plugin, 832, 464, 60, 1.f);
  graphics->SetResourceFolder(resourcesFolder());
  return graphics;
}

}  // namespace qf::Vistrel

Steinberg::IPluginFactory* GetPluginFactory() {
  using namespace qf::Vistrel;
  if (gFactory != nullptr) {
    gFactory->addRef();
    return gFactory;
  }
  try {
    static const Steinberg::PFactoryInfo factoryInfo = makeFactoryInfo();
    static const Steinberg::PClassInfo2 classInfo = makeClassInfo();
    // Deleted again when the registration throws; the host's reference takes it over only after.
    auto factory = std::make_unique<VistrelFactory>(factoryInfo);
    factory->registerClass(classInfo, createInstance);
    gFactory = factory.release();
    return gFactory;
  } catch (...) {
    return nullptr;  // nothing may cross into the host
  }
}
