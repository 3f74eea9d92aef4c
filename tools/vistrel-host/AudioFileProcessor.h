#pragma once
// Runs a sound file through a plug-in instance into a new file of the same format, block by block.
// Samples travel as the file holds them: integer formats as their exact integer values scaled to
// ±1, float formats as they are, so a pass-through comes out bit for bit (at 32 bits only formats
// of up to 24 significant bits can; 64 bits carry every format). A mono file feeds both inputs and
// takes the left output.

#include <filesystem>

#include "tools/vistrel-host/PluginInstance.h"

namespace vistrel::host {

struct FileProcessOptions {
  Steinberg::int32 blockSize = 512;
  Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
  bool bypass = false;  // engaged through the bypass parameter before the first frame
};

struct FileProcessResult {
  Steinberg::int64 frames = 0;
  int channels = 0;
  int sampleRate = 0;
};

// Processes `in` into `out` at the file's sample rate; throws HostError when a file cannot be read
// or written, has more than two channels, `out` is `in`, or the plug-in refuses. An incomplete
// output is removed. [main thread]
FileProcessResult processAudioFile(PluginInstance& plugin, const std::filesystem::path& in,
                                   const std::filesystem::path& out, const FileProcessOptions& options);

}  // namespace vistrel::host
