#pragma once
// A class factory for a module: the factory record and the classes registered with it, each with the
// function that creates an instance. The host owns the factory through its reference count; instances
// never depend on it staying alive.

#include <vector>

#include "platform/vst3/IPluginFactory.h"
#include "platform/vst3/RefCount.h"

namespace Steinberg {

class CPluginFactory : public IPluginFactory3 {
 public:
  // Creates an instance (one reference, owned by the caller) from the context given at registration;
  // may throw. [any thread]
  using CreateFunction = FUnknown* (*)(void* context);

  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory() = default;
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // Adds a class; false when its class id is already registered. [main thread, before sharing]
  bool registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override;
  uint32 release() override;
  tresult getFactoryInfo(PFactoryInfo* info) override;
  int32 countClasses() override;
  tresult getClassInfo(int32 index, PClassInfo* info) override;
  tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult setHostContext(FUnknown* context) override;

 private:
  struct RegisteredClass {
    PClassInfo2 info;
    CreateFunction create;
    void* context;
  };
  const RegisteredClass* classAt(int32 index) const;

  RefCount refs;
  PFactoryInfo factoryInfo;
  std::vector<RegisteredClass> classes;
};

}  // namespace Steinberg
