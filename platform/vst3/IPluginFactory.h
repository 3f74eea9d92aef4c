#pragma once
// The module's class factory and the records through which it describes its classes.

#include "platform/vst3/FUnknown.h"

namespace Steinberg {

struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };
  static constexpr int32 kNameSize = 64;
  static constexpr int32 kURLSize = 256;
  static constexpr int32 kEmailSize = 128;

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

struct PClassInfo {
  static constexpr int32 kManyInstances = 0x7FFFFFFF;
  static constexpr int32 kCategorySize = 32;
  static constexpr int32 kNameSize = 64;

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

struct PClassInfo2 {
  static constexpr int32 kVendorSize = 64;
  static constexpr int32 kVersionSize = 64;
  static constexpr int32 kSubCategoriesSize = 128;

  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

// Category and sub-categories stay 8-bit; the other texts are UTF-16.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

namespace Vst {
// Class flags of PClassInfo2 / PClassInfoW.
enum ComponentFlags : uint32 {
  kDistributable = 1 << 0,
  kSimpleModeSupported = 1 << 1,
};
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
}  // namespace Vst

class IPluginFactory : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F>;

  // Fills the factory's vendor, address and flags. [main thread]
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  // Returns the number of classes the factory makes. [main thread]
  virtual int32 countClasses() = 0;
  // Fills the record of class `index`; kInvalidArgument for a bad index. [main thread]
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  // Makes an instance of class `cid` (16 raw bytes) answered as `iid`, owned by the caller. [any thread]
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr const TUID& iid = uidFromWords<0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB>;

  // Fills the extended record of class `index`. [main thread]
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr const TUID& iid = uidFromWords<0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931>;

  // Fills the UTF-16 record of class `index`. [main thread]
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // Receives the host's context (on Linux it may answer the run loop). [main thread]
  virtual tresult setHostContext(FUnknown* context) = 0;
};

}  // namespace Steinberg
