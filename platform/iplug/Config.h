#pragma once
// The fixed configuration a plug-in hands the plug-in layer's constructor.

#include <string>

namespace iplug {

struct Config {
  int nParams = 0;  // parameters of the plug-in's own (the layer adds bypass)
  int nPresets = 1;
  std::string channelIOStr;  // "inputs-outputs", e.g. "2-2"
  std::string pluginName;
  std::string productName;
  std::string mfrName;
  int vendorVersion = 0;  // major * 65536 + minor * 256 + patch
  int uniqueID = 0;       // four characters packed, first most significant
  int mfrID = 0;          // the same for the maker
  int latency = 0;        // samples
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = true;  // state is one opaque chunk
  int plugType = 0;            // 0: effect
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;  // whether the host may resize the editor
  std::string bundleID;         // reverse-domain, last component the plug-in name
};

}  // namespace iplug
