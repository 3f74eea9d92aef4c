#pragma once
// A growable run of bytes: the state chunk the plug-in writes to and reads from.

#include <cstdint>
#include <cstring>
#include <vector>

namespace iplug {

class IByteChunk {
 public:
  // Appends size bytes from data to the end; returns the new size. [any thread, not the audio thread]
  int PutBytes(const void* data, int size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size > 0) mBytes.insert(mBytes.end(), bytes, bytes + size);
    return Size();
  }
  // Copies size bytes from startPos into data; returns the position after them, or -1 (data
  // untouched) when the chunk ends before. [any thread]
  int GetBytes(void* data, int size, int startPos) const {
    if (startPos < 0 || size < 0 || size > Size() - startPos) return -1;
    if (size > 0) std::memcpy(data, mBytes.data() + startPos, static_cast<std::size_t>(size));
    return startPos + size;
  }
  // Returns the first byte (null when empty). [any thread]
  const std::uint8_t* GetData() const { return mBytes.empty() ? nullptr : mBytes.data(); }
  // Returns the number of bytes. [any thread]
  int Size() const { return static_cast<int>(mBytes.size()); }

 private:
  std::vector<std::uint8_t> mBytes;
};

}  // namespace iplug
