#pragma once
// The host's state stream: a growable byte buffer with a read/write position, as a host keeps a
// plug-in's chunk in its project. Positions beyond the end read nothing; writing there fills the gap
// with zeros.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/vst3/IBStream.h"
#include "tools/vistrel-host/HostObject.h"

namespace vistrel::host {

class MemoryStream : public HostObject<Steinberg::IBStream> {
 public:
  MemoryStream() = default;
  // A stream holding `bytes`, positioned at their start.
  explicit MemoryStream(std::span<const std::uint8_t> bytes) : data(bytes.begin(), bytes.end()) {}

  Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
  Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes,
                           Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
  Steinberg::tresult tell(Steinberg::int64* pos) override;

  // The whole content, whatever the position.
  const std::vector<std::uint8_t>& bytes() const { return data; }

 private:
  std::vector<std::uint8_t> data;
  Steinberg::int64 position = 0;
};

}  // namespace vistrel::host
