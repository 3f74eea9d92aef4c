#pragma once
// The host's byte stream that state chunks are read from and written to.

#include "platform/vst3/FUnknown.h"

namespace Steinberg {

class IBStream : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B>;

  enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

  // Reads up to numBytes; a short read at the end still succeeds, so check *numBytesRead. [any thread]
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  // Writes numBytes at the current position. [any thread]
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  // Moves the position; stores the new one in *result when given. [any thread]
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  // Stores the current position. [any thread]
  virtual tresult tell(int64* pos) = 0;
};

}  // namespace Steinberg
