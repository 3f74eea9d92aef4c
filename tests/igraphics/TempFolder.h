#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of a test.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace iplug::igraphics::test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    mPath = std::filesystem::temp_directory_path() /
            ("vistrel-igraphics-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(mPath);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return mPath.string(); }
  std::string Path(const std::string& name) const { return (mPath / name).string(); }

  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(mPath / name, std::ios::binary) << contents;
  }

 private:
  std::filesystem::path mPath;
};

}  // namespace iplug::igraphics::test
