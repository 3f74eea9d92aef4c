#pragma once
// A libsndfile handle that closes itself: the one way the host opens sound files.

#include <sndfile.h>

#include <filesystem>

namespace vistrel::host {

class SoundFile {
 public:
  // Opens `path` in libsndfile's `mode`; get() is null when that failed (sf_strerror(nullptr) says why).
  SoundFile(const std::filesystem::path& path, int mode, SF_INFO& info)
      : file(sf_open(path.c_str(), mode, &info)) {}
  ~SoundFile() { close(); }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  SNDFILE* get() const { return file; }
  // Returns libsndfile's error code of the close (0 when all was written).
  int close() {
    const int result = file ? sf_close(file) : 0;
    file = nullptr;
    return result;
  }

 private:
  SNDFILE* file;
};

}  // namespace vistrel::host
