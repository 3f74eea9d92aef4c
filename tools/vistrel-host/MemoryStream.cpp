/*
 * Serves reads and writes from one byte vector and one position that both share, so a caller that
 * has just written must seek back before reading. Refused calls leave the position and the bytes
 * as they were.
 */
#include "tools/vistrel-host/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vistrel::host {

using namespace Steinberg;

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const auto size = static_cast<int64>(data.size());
  const int64 available = position < size ? size - position : 0;
  // A short read still succeeds: asked for 8 bytes with 3 left, it copies 3 and reports 3, and at
  // the end it reports 0.
  const auto count = static_cast<int32>(std::min<int64>(numBytes, available));
  if (count > 0) std::memcpy(buffer, data.data() + position, static_cast<std::size_t>(count));
  position += count;
  if (numBytesRead) *numBytesRead = count;
  return kResultTrue;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const auto end = static_cast<std::size_t>(position) + static_cast<std::size_t>(numBytes);
  // With 4 bytes held and the position at 6, writing 2 resizes to 8 and leaves bytes 4 and 5 zero.
  if (end > data.size()) data.resize(end);
  if (numBytes > 0) std::memcpy(data.data() + position, buffer, static_cast<std::size_t>(numBytes));
  position += numBytes;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultTrue;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet:
      break;
    case kIBSeekCur:
      base = position;
      break;
    case kIBSeekEnd:
      base = static_cast<int64>(data.size());
      break;
    default:
      return kInvalidArgument;
  }
  // A nonzero move must land between 0 and the int32 maximum: from 10, -10 is accepted and -11
  // refused. Subtracting pos from the limit keeps a huge pos from overflowing the sum.
  if ((pos < 0 && base + pos < 0) || (pos > 0 && base > std::numeric_limits<int32>::max() - pos)) {
    return kInvalidArgument;
  }
  position = base + pos;
  if (result) *result = position;
  return kResultTrue;
}

tresult MemoryStream::tell(int64* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = position;
  return kResultTrue;
}

}  // namespace vistrel::host
