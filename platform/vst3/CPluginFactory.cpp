/*
 * Serves a module's class list to the host and creates instances from it. registerClass fills the
 * list first; the host then reads it by index through the three class-info calls, which share
 * classAt for the bounds check, and passes a class id to createInstance. That call searches the
 * same list and runs the creation function stored with the entry. The list has no lock, so
 * registration has to be over before other threads use the factory.
 */
#include "platform/vst3/CPluginFactory.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/StringCopy.h"

namespace Steinberg {
namespace {

// A registered text field, which need not end in a NUL within its bounds.
template <std::size_t N>
std::string_view text(const char8 (&field)[N]) {
  // strnlen stops at N: a field filled to its last byte gives all N characters, while "abc"
  // followed by a NUL gives 3.
  return {field, strnlen(field, N)};
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context) {
  for (const RegisteredClass& c : classes) {
    // A refused duplicate leaves the list as it was, so createInstance can stop at its first
    // match.
    if (uidEqual(c.info.cid, info.cid)) return false;
  }
  classes.push_back({info, create, context});
  return true;
}

// The pointer goes into the vector, so a later registerClass may invalidate it; callers use it
// only within their own call. With two classes, 0 and 1 give an entry, -1 and 2 give null.
const CPluginFactory::RegisteredClass* CPluginFactory::classAt(int32 index) const {
  return index >= 0 && static_cast<std::size_t>(index) < classes.size()
             ? &classes[static_cast<std::size_t>(index)]
             : nullptr;
}

tresult CPluginFactory::queryInterface(const TUID iid, void** obj) {
  return queryInterfaceOf<Expose<FUnknown>, Expose<IPluginFactory>, Expose<IPluginFactory2>,
                          Expose<IPluginFactory3>>(this, iid, obj);
}

uint32 CPluginFactory::addRef() { return refs.addRef(); }

uint32 CPluginFactory::release() {
  // The count is kept in a local because the members are gone after the delete.
  const uint32 count = refs.release();
  if (count == 0) delete this;
  return count;
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  *info = factoryInfo;
  return kResultOk;
}

int32 CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  const RegisteredClass* c = classAt(index);
  if (c == nullptr || info == nullptr) return kInvalidArgument;
  std::memcpy(info->cid, c->info.cid, sizeof(TUID));
  info->cardinality = c->info.cardinality;
  // The destination's size sets the length, so the registered field must be at least as large.
  std::memcpy(info->category, c->info.category, sizeof info->category);
  std::memcpy(info->name, c->info.name, sizeof info->name);
  return kResultOk;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  const RegisteredClass* c = classAt(index);
  if (c == nullptr || info == nullptr) return kInvalidArgument;
  *info = c->info;
  return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  const RegisteredClass* c = classAt(index);
  if (c == nullptr || info == nullptr) return kInvalidArgument;
  std::memcpy(info->cid, c->info.cid, sizeof(TUID));
  info->cardinality = c->info.cardinality;
  std::memcpy(info->category, c->info.category, sizeof info->category);
  // Name, vendor and the two version texts are widened to UTF-16; category and subCategories stay
  // 8-bit and are copied as bytes.
  copyToUtf16(info->name, text(c->info.name));
  info->classFlags = c->info.classFlags;
  std::memcpy(info->subCategories, c->info.subCategories, sizeof info->subCategories);
  copyToUtf16(info->vendor, text(c->info.vendor));
  copyToUtf16(info->version, text(c->info.version));
  copyToUtf16(info->sdkVersion, text(c->info.sdkVersion));
  return kResultOk;
}

tresult CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  for (const RegisteredClass& c : classes) {
    if (!uidEqual(c.info.cid, cid)) continue;
    FUnknown* instance = nullptr;
    // The creation function may throw, and no exception may cross the interface into the host, so
    // each becomes a result code.
    try {
      instance = c.create(c.context);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (...) {
      return kInternalError;
    }
    if (instance == nullptr) return kInternalError;
    // The creation reference goes once the caller holds its own through the interface it asked for.
    const tresult result = instance->queryInterface(iid, obj);
    // When the requested interface is refused, this drops the only reference, and the caller gets
    // queryInterface's error.
    instance->release();
    return result;
  }
  return kNoInterface;
}

// The view reaches the host's run loop through its frame, so the context is not kept.
tresult CPluginFactory::setHostContext(FUnknown*) { return kResultTrue; }

}  // namespace Steinberg
