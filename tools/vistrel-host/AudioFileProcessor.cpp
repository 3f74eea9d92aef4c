/*
 * Opens the input, refuses what cannot be processed, then creates the output with the same rate,
 * channel count and format and passes blocks through the plug-in. processAudioFile owns both files
 * and the cleanup, while run does the loop: read interleaved frames, split them into per-channel
 * buffers, process, interleave again, write. The checks on block size, channels and identical
 * paths come before the output is opened, so a refusal there leaves no file behind. A later
 * failure surfaces as an exception, which removes the partial output and goes on to the caller.
 */
#include "tools/vistrel-host/AudioFileProcessor.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/ParameterChanges.h"
#include "tools/vistrel-host/SoundFile.h"

namespace vistrel::host {

namespace fs = std::filesystem;
using namespace Steinberg;

namespace {

// Integer formats come as left-justified 32-bit values; scaling by a power of two keeps them exact.
constexpr double kIntScale = 2147483648.0;

bool isFloatingFormat(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

// Reverses the scaling done on reading, with NaN mapped to 0 because it has no integer value. The
// upper limit is one below 2^31: a sample of 1.0 scales to 2147483648, which an int32 cannot hold,
// and becomes 2147483647, while -1.0 fits exactly as -2147483648.
std::int32_t toInteger(double sample) {
  if (std::isnan(sample)) return 0;
  const double scaled = std::clamp(sample * kIntScale, -kIntScale, kIntScale - 1.0);
  return static_cast<std::int32_t>(std::lrint(scaled));
}

template <class Sample>
void run(PluginInstance& plugin, SNDFILE* input, SNDFILE* output, const SF_INFO& info,
         const FileProcessOptions& options, FileProcessResult& result) {
  const int channels = info.channels;
  const auto block = static_cast<std::size_t>(options.blockSize);
  const bool floating = isFloatingFormat(info.format);
  std::vector<double> interleavedReal(floating ? block * channels : 0);
  std::vector<int> interleavedInt(floating ? 0 : block * channels);
  std::array<std::vector<Sample>, PluginInstance::kChannels> in, out;
  std::array<Sample*, PluginInstance::kChannels> inPtr{}, outPtr{};
  for (int c = 0; c < PluginInstance::kChannels; ++c) {
    in[c].resize(block);
    out[c].resize(block);
    inPtr[c] = in[c].data();
    outPtr[c] = out[c].data();
  }

  auto changes = makeHostObject<ParameterChanges>();
  if (options.bypass) {
    const auto bypass = plugin.bypassParameter();
    if (!bypass) throw HostError("the plug-in has no bypass parameter");
    // The change sits at offset 0 and goes with the first process call; the clear after that call
    // makes later blocks pass nullptr instead.
    changes->add(*bypass, 0, 1.0);
  }

  for (;;) {
    const auto frames = static_cast<std::size_t>(
        floating ? sf_readf_double(input, interleavedReal.data(), static_cast<sf_count_t>(block))
                 : sf_readf_int(input, interleavedInt.data(), static_cast<sf_count_t>(block)));
    // Zero means end of file or a read error; the sf_error check after the loop tells them apart.
    // A shorter last block is still processed, with its own frame count.
    if (frames == 0) break;
    for (std::size_t i = 0; i < frames; ++i) {
      for (int c = 0; c < PluginInstance::kChannels; ++c) {
        // For mono the index is held at 0, so both plug-in inputs read the same sample; in stereo,
        // frame 3 of the right channel is at 3 * 2 + 1 = 7.
        const std::size_t at = i * channels + std::min(c, channels - 1);
        in[c][i] = floating ? static_cast<Sample>(interleavedReal[at])
                            : static_cast<Sample>(interleavedInt[at]) * static_cast<Sample>(1.0 / kIntScale);
      }
    }
    const tresult processed = plugin.process(inPtr.data(), outPtr.data(), static_cast<int32>(frames),
                                             changes->getParameterCount() ? changes.get() : nullptr);
    if (processed != kResultOk) throw HostError("process failed: " + resultName(processed));
    changes->clear();
    for (std::size_t i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) {
        if (floating) {
          interleavedReal[i * channels + c] = out[c][i];
        } else {
          interleavedInt[i * channels + c] = toInteger(out[c][i]);
        }
      }
    }
    const sf_count_t written =
        floating ? sf_writef_double(output, interleavedReal.data(), static_cast<sf_count_t>(frames))
                 : sf_writef_int(output, interleavedInt.data(), static_cast<sf_count_t>(frames));
    if (written != static_cast<sf_count_t>(frames)) {
      throw HostError(std::string("writing the output failed: ") + sf_strerror(output));
    }
    result.frames += static_cast<int64>(frames);
  }
  if (sf_error(input) != SF_ERR_NO_ERROR)
    throw HostError(std::string("reading the input failed: ") + sf_strerror(input));
}

}  // namespace

FileProcessResult processAudioFile(PluginInstance& plugin, const fs::path& in, const fs::path& out,
                                   const FileProcessOptions& options) {
  if (options.blockSize < 1) throw HostError("the block size must be at least 1");
  SF_INFO info{};
  SoundFile input(in, SFM_READ, info);
  if (!input.get()) throw HostError("cannot read " + in.string() + ": " + sf_strerror(nullptr));
  if (info.channels > PluginInstance::kChannels) {
    throw HostError(in.string() + " has " + std::to_string(info.channels) +
                    " channels; the plug-in takes one or two");
  }
  std::error_code error;
  // Must come before the output is opened, since opening for writing would truncate the input. An
  // output that does not exist yet makes this return false, so it passes.
  if (fs::equivalent(in, out, error)) throw HostError("the output " + out.string() + " is the input file");

  SF_INFO outInfo{};
  outInfo.samplerate = info.samplerate;
  outInfo.channels = info.channels;
  outInfo.format = info.format;
  SoundFile output(out, SFM_WRITE, outInfo);
  if (!output.get()) throw HostError("cannot write " + out.string() + ": " + sf_strerror(nullptr));

  FileProcessResult result{0, info.channels, info.samplerate};
  try {
    plugin.startProcessing(
        {static_cast<double>(info.samplerate), options.blockSize, options.sampleSize, Vst::kOffline});
    if (options.sampleSize == Vst::kSample64) {
      run<double>(plugin, input.get(), output.get(), info, options, result);
    } else {
      run<float>(plugin, input.get(), output.get(), info, options, result);
    }
    plugin.stopProcessing();
    // Closed inside the try so that an error while finishing the file also removes it and reaches
    // the caller.
    if (output.close() != 0) throw HostError("finishing " + out.string() + " failed");
  } catch (...) {
    output.close();
    // The error_code overload keeps a failed removal from replacing the exception being rethrown.
    fs::remove(out, error);
    throw;
  }
  return result;
}

}  // namespace vistrel::host
