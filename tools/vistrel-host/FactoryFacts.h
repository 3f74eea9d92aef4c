#pragma once
// What a factory tells a host about itself and its classes, read through the richest factory
// interface it answers (IPluginFactory3's UTF-16 records, else IPluginFactory2's, else the first),
// with every text as UTF-8.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/IPluginFactory.h"

namespace vistrel::host {

struct ClassFacts {
  std::array<std::uint8_t, 16> cid{};
  Steinberg::int32 cardinality = 0;
  std::string category;
  std::string name;
  // The rest comes only from IPluginFactory2 and 3.
  Steinberg::uint32 classFlags = 0;
  std::string subCategories;
  std::string vendor;  // empty: the factory's vendor stands for it
  std::string version;
  std::string sdkVersion;
};

struct FactoryFacts {
  std::string vendor;
  std::string url;
  std::string email;
  Steinberg::int32 flags = 0;
  int interfaceLevel = 1;  // 1, 2 or 3: the richest IPluginFactory interface answered
  std::vector<ClassFacts> classes;
};

// Reads the factory record and every class; throws HostError when the factory refuses. [main thread]
FactoryFacts readFactoryFacts(Steinberg::IPluginFactory* factory);
// Reads class `index` through IPluginFactory, 2 or 3 (`level`); throws HostError when the factory
// does not answer that interface or refuses the call. [main thread]
ClassFacts readClassFacts(Steinberg::IPluginFactory* factory, Steinberg::int32 index, int level);
// Returns the 32 upper-case hex digits of a class id, as hosts print it.
std::string uidText(const std::array<std::uint8_t, 16>& uid);

}  // namespace vistrel::host
