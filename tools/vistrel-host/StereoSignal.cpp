/*
 * Supplies the audio a run works on, either computed from two sines or decoded from a sound file,
 * and tells whether it survives 32-bit floats. Both makers fill the same structure and leave its
 * two channels equally long, which frames() relies on because it looks at the left one alone. Read
 * failures leave as HostError, and the SoundFile on the stack closes its handle on those paths
 * too.
 */
#include "tools/vistrel-host/StereoSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/SoundFile.h"

namespace vistrel::host {

namespace {

// Smooth edges keep the burst from clicking; the level multiplies the right sine.
double burstLevel(double t) {
  constexpr double start = 2.0, length = 0.5, edge = 0.01, boost = 3.0;
  const double into = t - start;
  if (into <= 0.0 || into >= length) return 1.0;
  // At t = 2.005, into is 0.005, ramp is 0.5 and the cosine is 0, so the level is 1 + 2 * 0.5 = 2,
  // halfway to the boost.
  const double ramp = std::min({into, length - into, edge}) / edge;  // 0..1 at the edges
  return 1.0 + (boost - 1.0) * 0.5 * (1.0 - std::cos(std::numbers::pi * ramp));
}

}  // namespace

bool StereoSignal::fitsInFloat() const {
  // 0.5 passes and 0.1 fails, since 0.1 as a double has more digits than a float keeps. An empty
  // signal passes; a NaN fails because it differs from itself.
  return std::all_of(channels.begin(), channels.end(), [](const std::vector<double>& samples) {
    return std::all_of(samples.begin(), samples.end(),
                       [](double s) { return static_cast<double>(static_cast<float>(s)) == s; });
  });
}

StereoSignal makeTestSignal(int sampleRate) {
  StereoSignal signal;
  signal.sampleRate = sampleRate;
  signal.name = "the test signal";
  const auto frames = static_cast<std::size_t>(kTestSignalSeconds * sampleRate);
  for (auto& channel : signal.channels) channel.resize(frames);
  const double w = 2.0 * std::numbers::pi / sampleRate;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // The detour through float is what makes fitsInFloat() hold for this signal.
    signal.channels[0][i] = static_cast<float>(0.5 * std::sin(w * 100.0 * static_cast<double>(i)));
    signal.channels[1][i] =
        static_cast<float>(0.25 * burstLevel(t) * std::sin(w * 300.0 * static_cast<double>(i)));
  }
  return signal;
}

StereoSignal readStereoSignal(const std::filesystem::path& path) {
  SF_INFO info{};
  SoundFile file(path, SFM_READ, info);
  if (!file.get()) throw HostError("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > 2) {
    throw HostError(path.string() + " has " + std::to_string(info.channels) +
                    " channels; the demo plays mono or stereo files");
  }
  if (info.frames <= 0) throw HostError(path.string() + " holds no audio");

  StereoSignal signal;
  signal.sampleRate = info.samplerate;
  signal.sourceChannels = info.channels;
  signal.name = path.string();
  const auto frames = static_cast<std::size_t>(info.frames);
  std::vector<double> interleaved(frames * static_cast<std::size_t>(info.channels));
  // libsndfile scales integer formats by powers of two, so every value arrives exactly.
  const sf_count_t got = sf_readf_double(file.get(), interleaved.data(), info.frames);
  if (got <= 0 || sf_error(file.get()) != SF_ERR_NO_ERROR) {
    throw HostError("cannot read " + path.string() + ": " + sf_strerror(file.get()));
  }
  // The channels take the count really decoded, which may be below the header's, so no silent tail
  // is added.
  const auto read = static_cast<std::size_t>(got);
  for (int c = 0; c < 2; ++c) {
    auto& channel = signal.channels[c];
    channel.resize(read);
    // For mono, min(1, 0) = 0 sends the one source channel to both sides; for stereo this is c
    // itself.
    const int from = std::min(c, info.channels - 1);
    for (std::size_t i = 0; i < read; ++i) channel[i] = interleaved[i * info.channels + from];
  }
  return signal;
}

}  // namespace vistrel::host
