/*
 * Copies what a plug-in factory reports into plain structs, so the results outlive the factory's
 * records. readFactoryFacts takes the factory record first, then settles once on the richest
 * interface and reads the classes through it with readClassFacts. A refused record call goes
 * through check and becomes a HostError naming the call, so a caller gets complete facts or none.
 * The 8-bit fields pass through text, the UTF-16 ones through fromUtf16.
 */
#include "tools/vistrel-host/FactoryFacts.h"

#include <cstring>

#include "platform/vst3/StringCopy.h"
#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/InterfacePtr.h"

namespace vistrel::host {

using namespace Steinberg;

namespace {

// Fixed 8-bit fields need not be terminated when full.
template <std::size_t N>
std::string text(const char8 (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

void check(tresult result, const std::string& call) {
  if (result != kResultOk) throw HostError(call + " failed: " + resultName(result));
}

// For example, callText("getClassInfo2", 3) gives "getClassInfo2(3)", so the error shows which
// class was refused.
std::string callText(const char* name, int32 index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

// One template serves the three record types because they name these fields alike. The name is
// left to the caller, since PClassInfoW holds it as UTF-16.
template <class Info>
void copyCommon(ClassFacts& facts, const Info& info) {
  std::memcpy(facts.cid.data(), info.cid, facts.cid.size());
  facts.cardinality = info.cardinality;
  facts.category = text(info.category);
}

}  // namespace

ClassFacts readClassFacts(IPluginFactory* factory, int32 index, int level) {
  ClassFacts facts;
  if (level >= 3) {
    auto factory3 = queryInterface<IPluginFactory3>(factory);
    if (!factory3) throw HostError("the factory does not answer IPluginFactory3");
    PClassInfoW info{};
    check(factory3->getClassInfoUnicode(index, &info), callText("getClassInfoUnicode", index));
    copyCommon(facts, info);
    facts.name = fromUtf16(info.name);
    facts.classFlags = info.classFlags;
    facts.subCategories = text(info.subCategories);
    facts.vendor = fromUtf16(info.vendor);
    facts.version = fromUtf16(info.version);
    facts.sdkVersion = fromUtf16(info.sdkVersion);
  } else if (level == 2) {
    auto factory2 = queryInterface<IPluginFactory2>(factory);
    if (!factory2) throw HostError("the factory does not answer IPluginFactory2");
    PClassInfo2 info{};
    check(factory2->getClassInfo2(index, &info), callText("getClassInfo2", index));
    copyCommon(facts, info);
    facts.name = text(info.name);
    facts.classFlags = info.classFlags;
    facts.subCategories = text(info.subCategories);
    facts.vendor = text(info.vendor);
    facts.version = text(info.version);
    facts.sdkVersion = text(info.sdkVersion);
  } else {
    // Any level below 2 lands here; fields this record lacks keep the defaults of ClassFacts.
    PClassInfo info{};
    check(factory->getClassInfo(index, &info), callText("getClassInfo", index));
    copyCommon(facts, info);
    facts.name = text(info.name);
  }
  return facts;
}

FactoryFacts readFactoryFacts(IPluginFactory* factory) {
  FactoryFacts facts;
  PFactoryInfo info{};
  check(factory->getFactoryInfo(&info), "getFactoryInfo");
  facts.vendor = text(info.vendor);
  facts.url = text(info.url);
  facts.email = text(info.email);
  facts.flags = info.flags;
  // Each probe's reference is released within this expression. Only the number is kept, and
  // readClassFacts asks for the interface again.
  facts.interfaceLevel = queryInterface<IPluginFactory3>(factory)   ? 3
                         : queryInterface<IPluginFactory2>(factory) ? 2
                                                                    : 1;
  const int32 count = factory->countClasses();
  // One refused class throws and drops those already read.
  for (int32 i = 0; i < count; ++i) facts.classes.push_back(readClassFacts(factory, i, facts.interfaceLevel));
  return facts;
}

std::string uidText(const std::array<std::uint8_t, 16>& uid) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (auto byte : uid) {
    // High half first: 0xA7 gives "A7", with the bytes taken in memory order.
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
  }
  return out;
}

}  // namespace vistrel::host
